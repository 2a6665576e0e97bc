/*
 * Finds the game program for the window tests and copies their screenshots into a folder beside
 * it.
 */
#include "WindowTests.h"

#include <cstdlib>
#include <iostream>

namespace dw::test {

std::filesystem::path gameBinary() {
    if (const char* set = std::getenv("DICEWALL_BINARY")) return set;
    // Two levels up from the executable: build/tests/some_test leads to build/dicewall.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "dicewall";
}

void keep(const std::filesystem::path& shot, const std::string& name) {
    std::filesystem::path folder = gameBinary().parent_path() / "screenshot-artifacts";
    // Taking an error code keeps a failed copy from throwing into the test.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path kept = folder / name;
    std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing, error);
    std::cout << "screenshot kept at " << kept.string() << std::endl;
}

}  // namespace dw::test

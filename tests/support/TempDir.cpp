/*
 * Gives a test a randomly named folder of its own and deletes it with its contents afterwards,
 * ignoring failures to delete.
 */
#include "support/TempDir.h"

#include <random>
#include <string>

namespace dw::test {

TempDir::TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("dicewall-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace dw::test

// The real executable in headless mode: scripts from a file and from standard input, exit
// codes, and progress kept across runs on the same data directory.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace dw::test {
namespace {

struct RunResult {
    int code;
    std::string out;
};

RunResult runDicewall(const std::string& arguments, const std::string& stdinText = "") {
    const char* binary = std::getenv("DICEWALL_BINARY");
    if (!binary) return {-1, "DICEWALL_BINARY is not set"};
    TempDir scratch;
    auto input = scratch.path() / "stdin.txt";
    std::ofstream(input) << stdinText;
    std::string command = std::string(binary) + " " + arguments + " < " + input.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(HeadlessRunner, HelpListsTheFlags) {
    RunResult run = runDicewall("--help");
    EXPECT_EQ(run.code, 0);
    for (const char* flag : {"--headless", "--script", "--data-dir", "--seed", "--language", "--mute"})
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

TEST(HeadlessRunner, KeepsProgressAcrossRunsOnTheSameDataDirectory) {
    TempDir data;
    std::string flags = "--headless --script - --seed 3 --data-dir " + data.path().string();
    RunResult first = runDicewall(flags, "frames 3\ncall GameController.PlaceRandomItem\nprint ResourcesController.gold\n");
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(first.out.find("ResourcesController.gold=490"), std::string::npos) << first.out;
    RunResult second = runDicewall(flags, "frames 3\nexpect ResourcesController.gold 490\nexpect GameController.buildGold 12\n");
    EXPECT_EQ(second.code, 0) << second.out;
}

TEST(HeadlessRunner, ExitCodesTellAFailedExpectationFromABrokenLine) {
    TempDir data;
    std::string flags = "--headless --script - --data-dir " + data.path().string();
    EXPECT_EQ(runDicewall(flags, "frames 3\nexpect ResourcesController.gold 1\n").code, 1);
    RunResult broken = runDicewall(flags, "frames 3\nteleport 4\n");
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.out.find("line 2"), std::string::npos) << broken.out;
}

TEST(HeadlessRunner, TheDemoScriptRuns) {
    TempDir data;
    RunResult run = runDicewall("--headless --script assets/demo.script --data-dir " + data.path().string());
    EXPECT_EQ(run.code, 0) << run.out;
}

}  // namespace
}  // namespace dw::test

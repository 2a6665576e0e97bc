// The real executable in headless mode: scripts from a file and from standard input, exit
// codes, and progress kept across runs on the same data directory.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace dw::test {
namespace {

// What one run of the program left behind. A code of -1 means that it could not be started or did
// not exit normally, and in the first case out holds the reason.
struct RunResult {
    int code;
    std::string out;
};

// Runs the program through the shell and waits for its end. The arguments are one string that the
// shell splits at spaces, and standard input always comes from a file, empty by default, so a
// script read from "-" meets an end of input instead of waiting for a terminal.
RunResult runDicewall(const std::string& arguments, const std::string& stdinText = "") {
    const char* binary = std::getenv("DICEWALL_BINARY");
    if (!binary) return {-1, "DICEWALL_BINARY is not set"};
    TempDir scratch;
    auto input = scratch.path() / "stdin.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it.
    std::ofstream(input) << stdinText;
    // Error output is merged into standard output, so the messages that the tests look for are
    // found in out whichever stream they went to.
    std::string command = std::string(binary) + " " + arguments + " < " + input.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // pclose waits for the shell and returns a wait status, not an exit code, so it has to be
    // unpacked. An end by a signal has no exit code and becomes -1.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(HeadlessRunner, HelpListsTheFlags) {
    RunResult run = runDicewall("--help");
    EXPECT_EQ(run.code, 0);
    for (const char* flag : {"--headless", "--script", "--data-dir", "--seed", "--language", "--mute", "--strict"})
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

TEST(HeadlessRunner, KeepsProgressAcrossRunsOnTheSameDataDirectory) {
    TempDir data;
    std::string flags = "--headless --script - --seed 3 --data-dir " + data.path().string();
    // Placing one item takes 10 from the starting 500 gold. The script has no save command, so the
    // 490 and the build price of 12 reach the second run only if the first one saves by itself on
    // its way out.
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
    // The unknown command stands on the second line of the script, which is the number the message
    // must name. Code 2 marks a script that could not be carried out, code 1 one whose expectation
    // did not hold.
    RunResult broken = runDicewall(flags, "frames 3\nteleport 4\n");
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.out.find("line 2"), std::string::npos) << broken.out;
}

// With --strict a pop-up close (or button, or message) that names nothing fails the run
// with a line naming it; without, the close does nothing, as before.
TEST(HeadlessRunner, AStrictRunFailsOnACloseThatNamesNothing) {
    TempDir data;
    const std::string flags = "--headless --script - --data-dir " + data.path().string();
    const std::string script = "frames 3\nset PopUp[ChestShop].closeBinding PopUpOpen.CloseMenuu\ncall PopUp[ChestShop].Close\n";
    EXPECT_EQ(runDicewall(flags, script).code, 0);
    RunResult strict = runDicewall("--strict " + flags, script);
    EXPECT_EQ(strict.code, 2);
    EXPECT_NE(strict.out.find("line 3: pop-up close of 'ChestShop' ('PopUpOpen.CloseMenuu'): 'PopUpOpen' has no operation 'CloseMenuu'"),
              std::string::npos)
        << strict.out;
}

// A script or settings file that is no file, or would never end, is refused at once with
// one clear line and exit code 2; a byte-order mark before the first line is no problem.
TEST(HeadlessRunner, InputsThatAreNoFilesOrNeverEndAreRefused) {
    TempDir data;
    const std::string dataDir = " --data-dir " + data.path().string();
    struct Case {
        std::string arguments, stdinText;
        int code;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"--headless --script " + data.path().string(), "", 2, "is a directory, not a file"},
        {"--headless --script /dev/zero", "", 2, "the script /dev/zero is a device, not a file"},
        {"--headless --script /dev/urandom", "", 2, "the script /dev/urandom is a device, not a file"},
        {"--settings /dev/zero --headless --script -", "", 2, "/dev/zero: is a device, not a file"},
        {"--headless --script -", std::string(20000, 'x'), 2, "line 1: longer than 8192 bytes"},
        {"--headless --script -", "\xEF\xBB\xBF"
                                  "frames 1\nprint scene\n",
         0, "scene="},
        {"--frames 0", "", 105, "--frames: must be a whole number of frames, 1 or more, not '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult run = runDicewall(c.arguments + dataDir, c.stdinText);
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
}

TEST(HeadlessRunner, TheDemoScriptRuns) {
    TempDir data;
    // The script path is relative, so the test has to be started from the directory that holds
    // assets.
    RunResult run = runDicewall("--headless --script assets/demo.script --data-dir " + data.path().string());
    EXPECT_EQ(run.code, 0) << run.out;
}

}  // namespace
}  // namespace dw::test

// Two games started on one save folder: the first holds the folder for its whole run; the
// second plays on an in-memory save, says which process holds the folder, and leaves the
// first one's save whole.
#include "platform/store/GuardedPrefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace dw::test {
namespace {
namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int in = -1;   ///< its standard input, open while it plays
    int out = -1;  ///< its standard output
};

// A headless game reading its script from `scriptIn` (a pipe) or `script` (a file); its
// standard error goes to `errors`.
Child startGame(const fs::path& data, const fs::path& errors, const fs::path& script = {}) {
    const char* binary = std::getenv("DICEWALL_BINARY");
    int input[2], output[2];
    if (!binary || ::pipe(input) != 0 || ::pipe(output) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::close(input[1]);
        ::close(output[0]);
        const std::string from = script.empty() ? "-" : script.string();
        ::execl(binary, binary, "--headless", "--script", from.c_str(), "--data-dir", data.c_str(), "--seed", "5",
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    return {pid, input[1], output[0]};
}

void send(const Child& child, const std::string& lines) {
    ASSERT_EQ(::write(child.in, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
}

// Reads the child's output until a line that starts with `start`; empty when it ends first.
std::string lineStarting(int out, const std::string& start) {
    std::string line;
    char c = 0;
    while (::read(out, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.starts_with(start)) return line;
        line.clear();
    }
    return {};
}

int waitFor(const Child& child) {
    if (child.in >= 0) ::close(child.in);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (child.out >= 0) ::close(child.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TwoGamesOneFolder, TheSecondPlaysInMemoryAndTheFirstsSaveStaysWhole) {
    ASSERT_NE(std::getenv("DICEWALL_BINARY"), nullptr);
    TempDir folder;
    const fs::path data = folder.path() / "data";
    const fs::path firstErrors = folder.path() / "first.err", secondErrors = folder.path() / "second.err";

    const Child first = startGame(data, firstErrors);
    ASSERT_GT(first.pid, 0);
    send(first, "frames 3\nset store:lockProbe 4321\nset prefs:lockNote first\nframes 2\nprint store:lockProbe\n");
    EXPECT_EQ(lineStarting(first.out, "store:lockProbe="), "store:lockProbe=4321");

    const fs::path script = folder.path() / "second.script";
    std::ofstream(script) << "frames 3\nset store:lockProbe 99\nset store:secondOnly 7\nset prefs:lockNote second\n"
                             "frames 2\nprint store:lockProbe\n";
    const Child second = startGame(data, secondErrors, script);
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(lineStarting(second.out, "store:lockProbe="), "store:lockProbe=99") << "the second game plays on";
    EXPECT_EQ(waitFor(second), 0);
    const std::string said = textOf(secondErrors);
    EXPECT_NE(said.find("is in use by another running game (process " + std::to_string(first.pid) + ")"), std::string::npos)
        << said;
    EXPECT_NE(said.find("playing on an in-memory save"), std::string::npos) << said;

    send(first, "frames 2\nprint store:lockProbe\n");
    EXPECT_EQ(lineStarting(first.out, "store:lockProbe="), "store:lockProbe=4321") << "the first game's values stand";
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(textOf(firstErrors).find("save:"), std::string::npos) << textOf(firstErrors);

    std::ostringstream report;
    store::SaveFiles save = store::openSave({data, ""}, report);
    EXPECT_EQ(save.guarded->getInt("lockProbe", 0), 4321);
    EXPECT_FALSE(save.guarded->hasKey("secondOnly"));
    EXPECT_EQ(save.prefs->getString("lockNote", ""), "first");
    EXPECT_EQ(save.guarded->tamperedReads(), 0);
    EXPECT_EQ(report.str(), "") << "the save opens as the first game left it";
}

// A game that was killed, or has ended, holds nothing: the next one takes the folder.
TEST(TwoGamesOneFolder, AFolderIsFreeAgainOnceItsGameHasEnded) {
    ASSERT_NE(std::getenv("DICEWALL_BINARY"), nullptr);
    TempDir folder;
    const fs::path data = folder.path() / "data";
    const Child first = startGame(data, folder.path() / "first.err");
    send(first, "frames 2\nprint scene\n");
    ASSERT_FALSE(lineStarting(first.out, "scene=").empty());
    ::kill(first.pid, SIGKILL);
    waitFor(first);

    std::ostringstream report;
    store::SaveFiles save = store::openSave({data, ""}, report);
    save.guarded->setInt("afterKill", 5);
    save.commit();
    EXPECT_EQ(report.str().find("in use"), std::string::npos) << report.str();
    EXPECT_EQ(report.str().find("in-memory"), std::string::npos) << report.str();
}

}  // namespace
}  // namespace dw::test

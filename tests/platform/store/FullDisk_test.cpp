// A full disk, simulated by a file size limit in a child process: the game goes on, what
// it writes is kept for the run and reaches the save once there is room again.
#include "platform/store/GuardedPrefs.h"

#include "platform/store/SaveEditing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>

namespace dw::store {
namespace {
namespace fs = std::filesystem;

// Changes only the soft limit and keeps the hard one read by getrlimit, since an ordinary process
// may raise its soft limit again but never its hard one. Lifting to RLIM_INFINITY therefore works
// only where the hard limit is unlimited too.
void limitFileSize(rlim_t bytes) {
    // The default action of this signal is to end the process, which would kill the child before
    // the save could see its write fail.
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void liftFileSizeLimit() { limitFileSize(RLIM_INFINITY); }

// Counts lines, not occurrences: a line that holds the part twice adds one.
std::size_t linesWith(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

// Runs in the child: prints what went wrong, or "checks passed", and exits.
[[noreturn]] void check(const std::function<void(std::ostream& problems, std::ostringstream& report)>& body) {
    // The body writes to problems only when an expectation fails, so any text there means exit
    // code 1. The report is printed in either case, to help explain a failure.
    std::ostringstream problems;
    std::ostringstream report;
    body(problems, report);
    liftFileSizeLimit();  // the test reads this child's output from a file
    std::cerr << "report:\n" << report.str();
    if (!problems.str().empty()) {
        std::cerr << "problems:\n" << problems.str();
        std::_Exit(1);
    }
    std::cerr << "checks passed\n";
    // _Exit runs no destructors, so the child does not destroy objects of the surrounding test,
    // such as its folder, which the parent goes on to use. Saves opened inside the body are
    // already closed, as they went out of scope when it returned.
    std::_Exit(0);
}

// The parameter is the key in hex handed to openSave; an empty one selects the case named KeyFile.
class FullDiskDeathTest : public ::testing::TestWithParam<std::string> {
protected:
    fs::path dir() const { return folder.path() / "data"; }
    dw::test::TempDir folder;
};

TEST_P(FullDiskDeathTest, ANewSaveThatCannotBeWrittenBecomesAnInMemorySave) {
    const std::string keyHex = GetParam();
    EXPECT_EXIT(check([&](std::ostream& problems, std::ostringstream& report) {
                    // With a limit of zero no file can take even its first byte. It has to be set
                    // before openSave, so that creating the save is what fails.
                    limitFileSize(0);
                    SaveFiles files = openSave({dir(), keyHex}, report);
                    if (linesWith(report.str(), "in-memory save") != 1) problems << "no single in-memory line\n";
                    files.guarded->setInt("Gold", 650);
                    files.prefs->setString("ExitTime", "2024-02-03-04-05-06");
                    // The default of 500 differs from the 650 written, so a lost write cannot pass
                    // for a kept one.
                    if (files.guarded->getInt("Gold", 500) != 650) problems << "Gold not kept for the run\n";
                    if (files.prefs->getString("ExitTime", "") != "2024-02-03-04-05-06") problems << "text not kept\n";
                }),
                ::testing::ExitedWithCode(0), "checks passed");

    // What the failed start left behind is no damaged save: the next start is silent.
    std::ostringstream report;
    // Opened by the parent, whose own file size was never limited, on the directory the child
    // failed in. Gold is back at its default of 500 because the 650 lived only in the child's
    // memory.
    SaveFiles files = openSave({dir(), keyHex}, report);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(files.guarded->getInt("Gold", 500), 500);
    EXPECT_TRUE(test::filesStartingWith(dir(), "save.db.damaged-").empty());
}

// Test names may hold only letters, digits and underscores and cannot be empty, so the empty key
// needs a name made for it.
INSTANTIATE_TEST_SUITE_P(KeySources, FullDiskDeathTest,
                         ::testing::Values("", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"),
                         [](const auto& param) { return param.param.empty() ? "KeyFile" : "KeySetting"; });

TEST(FullDiskLaterDeathTest, RefusedWritesAreKeptReportedOnceAndWrittenWhenThereIsRoom) {
    dw::test::TempDir folder;
    const fs::path dir = folder.path() / "data";
    EXPECT_EXIT(check([&](std::ostream& problems, std::ostringstream& report) {
                    SaveFiles files = openSave({dir, ""}, report);
                    // This first write goes through, so the write-ahead log exists and its size
                    // can be taken on the next line; file_size throws for a missing file.
                    files.guarded->setInt("Gold", 1);
                    // The log may not grow beyond its present size, so what is already on disk
                    // stays readable while further appends fail.
                    limitFileSize(fs::file_size(dir / "save.db-wal"));
                    files.guarded->setInt("Gold", 2);
                    files.guarded->setInt("Gem", 3);
                    files.guarded->setBool("rewardOpen1", true);
                    files.prefs->setString("ExitTime", "2024-02-03-04-05-06");
                    // Four writes were made under the limit, to both the guarded and the plain
                    // values, yet the report must carry a single line about them.
                    if (linesWith(report.str(), "could not write") != 1) problems << "not reported exactly once\n";
                    if (files.guarded->getInt("Gold", 500) != 2 || files.guarded->getInt("Gem", 20) != 3 ||
                        !files.guarded->getBool("rewardOpen1", false) ||
                        files.prefs->getString("ExitTime", "") != "2024-02-03-04-05-06")
                        problems << "the run lost what it wrote\n";
                    liftFileSizeLimit();
                    // Lifting the limit writes nothing by itself; it is the next write that finds
                    // room and takes the kept values along. The four are Gold, Gem, rewardOpen1
                    // and ExitTime; CurrentLevel is not counted among them.
                    files.guarded->setInt("CurrentLevel", 4);
                    if (linesWith(report.str(), "accepts writes again; 4 value(s)") != 1) problems << "no recovery line\n";
                }),
                ::testing::ExitedWithCode(0), "checks passed");

    std::ostringstream report;
    // A fresh open can only see what reached the disk. Gold must be 2: reading 1 would mean that
    // the value from before the limit had outlived the refused one.
    SaveFiles files = openSave({dir, ""}, report);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(files.guarded->getInt("Gold", 500), 2);
    EXPECT_EQ(files.guarded->getInt("Gem", 20), 3);
    EXPECT_TRUE(files.guarded->getBool("rewardOpen1", false));
    EXPECT_EQ(files.guarded->getInt("CurrentLevel", 1), 4);
    EXPECT_EQ(files.prefs->getString("ExitTime", ""), "2024-02-03-04-05-06");
}

}  // namespace
}  // namespace dw::store

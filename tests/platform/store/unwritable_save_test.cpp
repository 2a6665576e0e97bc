// A full disk (a file size limit) and a save folder the game may not write (another
// user's rights), each in a child process: the game goes on, what it writes is kept for
// the run, a save it cannot reach is left untouched, and frames refused for want of room
// reach the save with the first commit after there is room again.
#include "platform/store/GuardedPrefs.h"

#include "platform/store/SaveEditing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>

namespace dw::store {
namespace {
namespace fs = std::filesystem;

void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void liftFileSizeLimit() { limitFileSize(RLIM_INFINITY); }

std::size_t linesWith(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

// Runs in the child: prints what went wrong, or "checks passed", and exits.
[[noreturn]] void check(const std::function<void(std::ostream& problems, std::ostringstream& report)>& body) {
    std::ostringstream problems;
    std::ostringstream report;
    body(problems, report);
    liftFileSizeLimit();  // the test reads this child's output from a file
    std::cerr << "report:\n"
              << report.str();
    if (!problems.str().empty()) {
        std::cerr << "problems:\n"
                  << problems.str();
        std::_Exit(1);
    }
    std::cerr << "checks passed\n";
    std::_Exit(0);
}

class UnwritableSaveDeathTest : public ::testing::TestWithParam<std::string> {
protected:
    fs::path dir() const { return folder.path() / "data"; }
    dw::test::TempDir folder;
};

TEST_P(UnwritableSaveDeathTest, ANewSaveThatCannotBeWrittenBecomesAnInMemorySave) {
    const std::string keyHex = GetParam();
    EXPECT_EXIT(check([&](std::ostream& problems, std::ostringstream& report) {
                    limitFileSize(0);
                    SaveFiles files = openSave({dir(), keyHex}, report);
                    if (linesWith(report.str(), "in-memory save") != 1) problems << "no single in-memory line\n";
                    files.guarded->setInt("Gold", 650);
                    files.prefs->setString("ExitTime", "2024-02-03-04-05-06");
                    if (files.guarded->getInt("Gold", 500) != 650) problems << "Gold not kept for the run\n";
                    if (files.prefs->getString("ExitTime", "") != "2024-02-03-04-05-06") problems << "text not kept\n";
                }),
                ::testing::ExitedWithCode(0), "checks passed");

    // What the failed start left behind is no damaged save: the next start is silent.
    std::ostringstream report;
    SaveFiles files = openSave({dir(), keyHex}, report);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(files.guarded->getInt("Gold", 500), 500);
    EXPECT_TRUE(test::filesStartingWith(dir(), "save.db.damaged-").empty());
}

TEST(FullDiskDeathTest, RefusedWritesAreKeptReportedOnceAndWrittenWhenThereIsRoom) {
    dw::test::TempDir folder;
    const fs::path dir = folder.path() / "data";
    EXPECT_EXIT(check([&](std::ostream& problems, std::ostringstream& report) {
                    SaveFiles files = openSave({dir, ""}, report);
                    files.guarded->setInt("Gold", 1);
                    files.commit();
                    limitFileSize(fs::file_size(dir / "save.db-wal"));
                    files.guarded->setInt("Gold", 2);
                    files.guarded->setInt("Gem", 3);
                    files.commit();
                    files.guarded->setBool("rewardOpen1", true);
                    files.prefs->setString("ExitTime", "2024-02-03-04-05-06");
                    files.commit();
                    if (linesWith(report.str(), "could not write") != 1) problems << "not reported exactly once\n";
                    if (files.guarded->getInt("Gold", 500) != 2 || files.guarded->getInt("Gem", 20) != 3 ||
                        !files.guarded->getBool("rewardOpen1", false) ||
                        files.prefs->getString("ExitTime", "") != "2024-02-03-04-05-06")
                        problems << "the run lost what it wrote\n";
                    liftFileSizeLimit();
                    files.guarded->setInt("CurrentLevel", 4);
                    files.commit();
                    if (linesWith(report.str(), "accepts writes again; 5 change(s)") != 1) problems << "no recovery line\n";
                }),
                ::testing::ExitedWithCode(0), "checks passed");

    std::ostringstream report;
    SaveFiles files = openSave({dir, ""}, report);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(files.guarded->getInt("Gold", 500), 2);
    EXPECT_EQ(files.guarded->getInt("Gem", 20), 3);
    EXPECT_TRUE(files.guarded->getBool("rewardOpen1", false));
    EXPECT_EQ(files.guarded->getInt("CurrentLevel", 1), 4);
    EXPECT_EQ(files.prefs->getString("ExitTime", ""), "2024-02-03-04-05-06");
}

// Root may write anywhere, so the child takes an ordinary user's rights; an ordinary user
// takes the write right off the folder instead.
void loseWriteAccess(const fs::path& dir) {
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) std::_Exit(2);
    } else {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    }
}

TEST_P(UnwritableSaveDeathTest, ASaveTheGameMayNotWriteIsLeftAloneAndTheRunPlaysInMemory) {
    const std::string keyHex = GetParam();
    {
        std::ostringstream report;
        SaveFiles files = openSave({dir(), keyHex}, report);
        files.guarded->setInt("Gold", 4321);
    }
    EXPECT_EXIT(check([&](std::ostream& problems, std::ostringstream& report) {
                    loseWriteAccess(dir());
                    SaveFiles files = openSave({dir(), keyHex}, report);
                    if (linesWith(report.str(), "in-memory save") != 1) problems << "no single in-memory line\n";
                    if (report.str().find("moved it aside") != std::string::npos) problems << "a good save was set aside\n";
                    files.guarded->setInt("Gem", 30);
                    if (files.guarded->getInt("Gem", 20) != 30) problems << "Gem not kept for the run\n";
                }),
                ::testing::ExitedWithCode(0), "checks passed");

    fs::permissions(dir(), fs::perms::owner_all, fs::perm_options::replace);
    std::ostringstream report;
    SaveFiles files = openSave({dir(), keyHex}, report);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(files.guarded->getInt("Gold", 500), 4321);
    EXPECT_EQ(files.guarded->getInt("Gem", 20), 20);
    EXPECT_TRUE(test::filesStartingWith(dir(), "save.db.damaged-").empty());
}

INSTANTIATE_TEST_SUITE_P(KeySources, UnwritableSaveDeathTest,
                         ::testing::Values("", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"),
                         [](const auto& param) { return param.param.empty() ? "KeyFile" : "KeySetting"; });

}  // namespace
}  // namespace dw::store

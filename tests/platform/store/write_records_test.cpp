// The two write records beside the key file (save.counter and its sealed twin save.marks):
// an earlier copy of the save put back is told even when one record was deleted, emptied or
// damaged; a save that only lost its log (a killed game's "-wal" removed) is the player's
// own, kept and reported; a folder of an earlier version, with the counter alone, opens
// without a word.
#include "platform/store/SaveFolderTest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace dw::store {
namespace {
using namespace test;

struct RecordCase {
    const char* guards;
    std::function<void(const fs::path& dir)> spoil;
    const char* said;  ///< a line told besides the earlier copy, or empty
};

const RecordCase recordCases[] = {
    {"the counter deleted", [](const fs::path& dir) { fs::remove(dir / "save.counter"); }, "write counter"},
    {"the counter emptied", [](const fs::path& dir) { writeBytes(dir / "save.counter", {}); }, "write counter"},
    {"the counter damaged", [](const fs::path& dir) { writeBytes(dir / "save.counter", std::vector<unsigned char>(53, 7)); },
     "write counter"},
    {"the twin deleted", [](const fs::path& dir) { fs::remove(dir / "save.marks"); }, ""},
    {"the twin emptied", [](const fs::path& dir) { writeBytes(dir / "save.marks", {}); }, "second write record"},
    {"the twin swapped for the counter",
     [](const fs::path& dir) { fs::copy_file(dir / "save.counter", dir / "save.marks", fs::copy_options::overwrite_existing); },
     "second write record"},
};

class WriteRecords : public SaveFolder {};

TEST_F(WriteRecords, AnEarlierCopyPutBackIsToldWhicheverRecordWasSpoiled) {
    for (const auto& c : recordCases) {
        SCOPED_TRACE(c.guards);
        fs::remove_all(dir());
        keepAnEarlierCopy();

        copySave(folder.path() / "backup.db", saveFile());
        c.spoil(dir());
        start();
        EXPECT_NE(report.str().find("earlier copy"), std::string::npos) << report.str();
        if (*c.said) {
            EXPECT_NE(report.str().find(c.said), std::string::npos) << report.str();
        }
        EXPECT_EQ(setAside("save.db").size(), 1u);
        EXPECT_EQ(guarded().getInt("Gold", 500), 500);

        guarded().setInt("Gold", 41);
        start();
        EXPECT_EQ(guarded().getInt("Gold", 500), 41);
        EXPECT_EQ(report.str(), "") << "both records stand again";
    }
}

// A game that commits and is killed (no quit, no last checkpoint).
void playAndBeKilled(const fs::path& dir, const std::function<void(SaveFiles&)>& play) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ostringstream report;
        SaveFiles files = openSave({dir, ""}, report);
        play(files);
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void removeLog(const fs::path& save) {
    ASSERT_TRUE(fs::exists(save.string() + "-wal")) << "a killed game leaves its log";
    fs::remove(save.string() + "-wal");
    fs::remove(save.string() + "-shm");
}

struct LostLogCase {
    const char* guards;
    int commits;          ///< frames the killed game committed
    int valuesAFrame;     ///< values changed in each
    bool reachedTheFile;  ///< its log grew past its bound, so part of it was moved into the file
};

const LostLogCase lostLogCases[] = {
    {"a few frames lost", 3, 1, false},
    {"a long run lost after its log was moved into the file", 1200, 40, true},
};

TEST_F(WriteRecords, ASaveThatLostOnlyItsLogIsKeptAndReported) {
    for (const auto& c : lostLogCases) {
        SCOPED_TRACE(c.guards);
        fs::remove_all(dir());
        playSomeGame();
        playAndBeKilled(dir(), [&](SaveFiles& killed) {
            for (int frame = 1; frame <= c.commits; ++frame) {
                for (int value = 0; value < c.valuesAFrame; ++value)
                    killed.guarded->setInt("filler" + std::to_string(value), frame);
                killed.guarded->setInt("frames", frame);
                killed.commit();
            }
        });
        removeLog(saveFile());
        start();
        EXPECT_EQ(report.str().find("earlier copy"), std::string::npos) << report.str();
        EXPECT_NE(report.str().find("lacks its last"), std::string::npos) << report.str();
        EXPECT_TRUE(setAside("save.db").empty()) << "the player's progress stays";
        EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
        EXPECT_EQ(guarded().getInt("Gem", 20), 77);
        const int frames = guarded().getInt("frames", 0);
        EXPECT_LT(frames, c.commits);
        if (c.reachedTheFile) {
            EXPECT_GT(frames, 0) << "what reached the file itself stays";
        }
        EXPECT_EQ(guarded().tamperedReads(), 0);

        guarded().setInt("Gold", 5);
        start();
        EXPECT_EQ(report.str(), "") << "the records now count this save";
        EXPECT_EQ(guarded().getInt("Gold", 500), 5);
    }
}

// An earlier version kept the counter alone: its folder opens silently, and from then on
// an earlier copy put back is told by either record.
TEST_F(WriteRecords, AFolderWithTheCounterAloneOpensWithoutAWord) {
    keepAnEarlierCopy();
    fs::remove(dir() / "save.marks");

    start();
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(guarded().getInt("Gold", 500), 40);
    quit();
    copySave(folder.path() / "backup.db", saveFile());
    fs::remove(dir() / "save.counter");
    start();
    EXPECT_NE(report.str().find("earlier copy"), std::string::npos) << report.str();
}

}  // namespace
}  // namespace dw::store

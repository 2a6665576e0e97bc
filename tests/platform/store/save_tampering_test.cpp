// What a player with sqlite3 and a copy of an older save can do to the closed save: delete
// rows, put back an old copy of a row or of the whole file, or add a trigger. Each is
// reported, and the values concerned read as their defaults (a whole file: set aside).
#include "platform/store/SaveFolderTest.h"

#include <functional>

namespace dw::store {
namespace {
using namespace test;

struct SavedRow {
    std::string kind, blobHex;
};

SavedRow rowOf(const fs::path& save, const std::string& key) {
    return {querySave(save, "SELECT kind FROM sealed WHERE key = '" + key + "'"),
            querySave(save, "SELECT hex(blob) FROM sealed WHERE key = '" + key + "'")};
}

void putRow(const fs::path& save, const std::string& key, const SavedRow& row) {
    editSave(save, "INSERT INTO sealed(key, kind, blob) VALUES('" + key + "', '" + row.kind + "', x'" + row.blobHex +
                       "') ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, blob = excluded.blob");
}

struct TamperCase {
    const char* name;
    std::function<void(const fs::path& save, const SavedRow& oldGold, const SavedRow& oldEnergy)> tamper;
    std::vector<std::string> damagedKeys;
    const char* said;
};

// The save first holds Gold 900 and Energy 40; then Gold becomes 1234, Energy is used up
// and deleted, and buildGold is 14.
TEST_F(SaveFolder, DeletedAddedAndReplayedRowsReadAsTheirDefaults) {
    const std::vector<TamperCase> cases = {
        {"rows deleted",
         [](const fs::path& s, auto&, auto&) { editSave(s, "DELETE FROM sealed WHERE key IN ('Gold', 'buildGold')"); },
         {"Gold", "buildGold"},
         "removed from the save"},
        {"an old copy of a row put back", [](const fs::path& s, auto& oldGold, auto&) { putRow(s, "Gold", oldGold); }, {"Gold"}, "old copy"},
        {"a deleted row put back", [](const fs::path& s, auto&, auto& oldEnergy) { putRow(s, "Energy", oldEnergy); }, {"Energy"}, "added to the save from outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quit();
        fs::remove_all(dir());
        start();
        guarded().setInt("Gold", 900);
        guarded().setInt("Energy", 40);
        files.commit();
        const SavedRow oldGold = rowOf(saveFile(), "Gold"), oldEnergy = rowOf(saveFile(), "Energy");
        guarded().setInt("Gold", 1234);
        guarded().deleteKey("Energy");
        guarded().setInt("buildGold", 14);
        quit();

        c.tamper(saveFile(), oldGold, oldEnergy);
        start();
        auto damaged = [&](const std::string& key) {
            return std::find(c.damagedKeys.begin(), c.damagedKeys.end(), key) != c.damagedKeys.end();
        };
        EXPECT_EQ(guarded().getInt("Gold", 500), damaged("Gold") ? 500 : 1234);
        EXPECT_EQ(guarded().getInt("buildGold", 10), damaged("buildGold") ? 10 : 14);
        EXPECT_EQ(guarded().getInt("Energy", 100), 100);
        EXPECT_EQ(guarded().tamperedReads(), static_cast<int>(c.damagedKeys.size()));
        EXPECT_EQ(countOf(report.str(), c.said), c.damagedKeys.size()) << report.str();
        EXPECT_TRUE(setAside("save.db").empty()) << "the rest of the save stays in use";

        // The game writing the value again mends it for good.
        for (const auto& key : c.damagedKeys) guarded().setInt(key, 5);
        start();
        for (const auto& key : c.damagedKeys) EXPECT_EQ(guarded().getInt(key, 0), 5);
        EXPECT_EQ(report.str(), "");
    }
}

TEST_F(SaveFolder, AnEarlierCopyOfTheWholeSaveIsSetAside) {
    keepAnEarlierCopy();

    copySave(folder.path() / "backup.db", saveFile());
    start();
    EXPECT_NE(report.str().find("earlier copy"), std::string::npos) << report.str();
    EXPECT_EQ(setAside("save.db").size(), 1u);
    EXPECT_EQ(guarded().getInt("Gold", 500), 500);

    // The new save counts on from the old one's writes, so it is not taken for an earlier copy.
    guarded().setInt("Gold", 41);
    start();
    EXPECT_EQ(guarded().getInt("Gold", 500), 41);
    EXPECT_EQ(report.str(), "");
}

// The two write records beside the key file are all that tells the copy from the latest
// save: put back together with them, the earlier save is taken as it is.
TEST_F(SaveFolder, AnEarlierSavePutBackWithItsWriteCounterIsTakenAsItIs) {
    start();
    guarded().setInt("Gold", 900);
    quit();
    copySave(saveFile(), folder.path() / "backup.db");
    fs::copy_file(dir() / "save.counter", folder.path() / "backup.counter");
    fs::copy_file(dir() / "save.marks", folder.path() / "backup.marks");
    start();
    guarded().setInt("Gold", 40);
    quit();

    copySave(folder.path() / "backup.db", saveFile());
    fs::copy_file(folder.path() / "backup.counter", dir() / "save.counter", fs::copy_options::overwrite_existing);
    fs::copy_file(folder.path() / "backup.marks", dir() / "save.marks", fs::copy_options::overwrite_existing);
    start();
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(guarded().getInt("Gold", 500), 900);
}

TEST_F(SaveFolder, ADamagedWriteCounterIsReportedAndStartsAgain) {
    playSomeGame();
    writeBytes(dir() / "save.counter", std::vector<unsigned char>(53, 0x11));
    start();
    EXPECT_NE(report.str().find("write counter"), std::string::npos) << report.str();
    EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
    guarded().setInt("Gold", 1);
    start();
    EXPECT_EQ(report.str(), "");
}

// A save made before saves kept a manifest (and before the write counter) gets one when it
// is first opened, and keeps every value. Beside a write counter, such a save can only be
// an old one put back, or a newer one made to look old; without both write records (as an
// installation before the counter had) it is taken as it is.
TEST_F(SaveFolder, ASaveWithoutAManifestGetsOneAndKeepsItsValues) {
    playSomeGame();
    editSave(saveFile(), "DELETE FROM meta WHERE name = 'manifest'; PRAGMA user_version = 1;");
    fs::copy_file(saveFile(), folder.path() / "first-layout.db");
    start();
    EXPECT_NE(report.str().find("earlier copy"), std::string::npos) << report.str();

    quit();
    fs::copy_file(folder.path() / "first-layout.db", saveFile(), fs::copy_options::overwrite_existing);
    fs::remove(dir() / "save.counter");
    fs::remove(dir() / "save.marks");
    start();
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
    EXPECT_TRUE(guarded().getBool("rewardOpen1", false));
    EXPECT_EQ(querySave(saveFile(), "PRAGMA user_version"), "3") << "the current layout";
    quit();
    editSave(saveFile(), "DELETE FROM sealed WHERE key = 'Gem'");
    start();
    EXPECT_EQ(guarded().getInt("Gem", 20), 20);
    EXPECT_EQ(guarded().tamperedReads(), 1);
}

}  // namespace
}  // namespace dw::store

// The save on disk: what survives a restart, what a player editing the file gets, and
// how damaged files, wrong keys and bad settings are handled without losing anything.
#include "platform/store/GuardedPrefs.h"

#include "platform/store/SaveEditing.h"
#include "platform/store/SaveFolderTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

namespace dw::store {
namespace {
namespace fs = std::filesystem;
using namespace test;

// The mode checks are in octal: 0700 lets only the owner enter the folder, and 0600 lets only the
// owner read or write the key and the save.
TEST_F(SaveFolder, FirstStartMakesAPrivateFolderKeyAndSave) {
    start();
    guarded().setInt("Gold", 600);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(modeOf(dir()), 0700u);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    EXPECT_EQ(fs::file_size(keyFile()), 32u);
    EXPECT_EQ(modeOf(saveFile()), 0600u);
    // SQLite records WAL mode in the database file itself, so it holds for whichever connection
    // asks.
    EXPECT_EQ(querySave(saveFile(), "PRAGMA journal_mode"), "wal");
    EXPECT_TRUE(filesStartingWith(dir(), "save.key.").empty()) << "no temporary key file is left behind";
}

TEST_F(SaveFolder, ProgressSurvivesARestart) {
    playSomeGame();
    start();
    // Gem was 77 before this delete. Reading the default 20 after the restart, with no tampered
    // read counted, shows that the game's own deletion is not taken for a row removed from
    // outside.
    guarded().deleteKey("Gem");
    quit();
    start();
    EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
    EXPECT_EQ(guarded().getInt("Gem", 20), 20);
    EXPECT_TRUE(guarded().getBool("rewardOpen1", false));
    EXPECT_EQ(prefs().getString("ExitTime", ""), "2024-05-06-07-08-09");
    EXPECT_EQ(guarded().tamperedReads(), 0);
    EXPECT_EQ(report.str(), "");
}

TEST_F(SaveFolder, TheSaveHoldsNoPlainNumbers) {
    start();
    // All four bytes of this number are equal, so its plain form looks the same in either byte
    // order and one search is enough.
    guarded().setInt("Gold", 0x7a7a7a7a);
    quit();
    const auto bytes = readBytes(saveFile());
    const unsigned char plain[] = {0x7a, 0x7a, 0x7a, 0x7a};
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin(plain), std::end(plain)), bytes.end());
    // The row must exist with its kind in plain text; otherwise the failed search above could
    // simply mean that Gold was never written.
    EXPECT_EQ(querySave(saveFile(), "SELECT kind FROM sealed WHERE key = 'Gold'"), "int");
}

// One edit of a closed save. damagedKeys lists the keys that must then read as their defaults; the
// test expects each other key to keep its value, so a list that is too short or too long fails.
struct EditCase {
    const char* name;
    std::function<void(const fs::path& save)> edit;
    std::vector<std::string> damagedKeys;
};

// A player edits the closed save; on the next start every edited value reads as its
// default, is counted and reported once by name, and the values left alone still read.
TEST_F(SaveFolder, EditedValuesReadAsTheirDefaults) {
    // Gives an edit that flips the lowest bit of one byte, which changes it whatever it held. A
    // blob too short makes at() throw instead of leaving the case without an edit. The inner
    // lambda copies the position because it outlives this call.
    auto flipByte = [](std::size_t at) {
        return [at](std::vector<unsigned char>& blob) { blob.at(at) ^= 0x01; };
    };
    const std::vector<EditCase> cases = {
        {"a bit of the sealed number", [&](const fs::path& s) { rewriteBlob(s, "Gold", flipByte(30)); }, {"Gold"}},
        {"a bit of the nonce", [&](const fs::path& s) { rewriteBlob(s, "Gold", flipByte(3)); }, {"Gold"}},
        {"a bit of the tag", [&](const fs::path& s) { rewriteBlob(s, "rewardOpen1", flipByte(44)); }, {"rewardOpen1"}},
        {"the format byte", [&](const fs::path& s) { rewriteBlob(s, "Gem", flipByte(0)); }, {"Gem"}},
        {"truncated", [](const fs::path& s) { rewriteBlob(s, "Gold", [](auto& blob) { blob.pop_back(); }); }, {"Gold"}},
        {"emptied", [](const fs::path& s) { rewriteBlob(s, "Gold", [](auto& blob) { blob.clear(); }); }, {"Gold"}},
        {"replaced by text", [](const fs::path& s) { editSave(s, "UPDATE sealed SET blob = '99999' WHERE key = 'Gold'"); }, {"Gold"}},
        {"two values swapped",
         [](const fs::path& s) {
             // The first update overwrites Gold's blob, so a copy waits under 'held' until Gem can
             // take it. Deleting that row leaves the swap as the only change. Both blobs are whole
             // seals of the same save and kind, so they can fail only if a seal is tied to its
             // key.
             editSave(s,
                      "INSERT INTO sealed(key, kind, blob) SELECT 'held', kind, blob FROM sealed WHERE key = 'Gold';"
                      "UPDATE sealed SET blob = (SELECT blob FROM sealed WHERE key = 'Gem') WHERE key = 'Gold';"
                      "UPDATE sealed SET blob = (SELECT blob FROM sealed WHERE key = 'held') WHERE key = 'Gem';"
                      "DELETE FROM sealed WHERE key = 'held';");
         },
         {"Gold", "Gem"}},
        {"copied to another key",
         [](const fs::path& s) {
             // Gold's own row stays as it was, so Gold must still read 1234 while the copy under
             // Energy reads as the default 100.
             editSave(s, "INSERT INTO sealed(key, kind, blob) SELECT 'Energy', kind, blob FROM sealed WHERE key = 'Gold'");
         },
         {"Energy"}},
        {"number relabelled as a flag", [](const fs::path& s) { editSave(s, "UPDATE sealed SET kind = 'bool' WHERE key = 'Gold'"); }, {"Gold"}},
        {"flag relabelled as a number",
         [](const fs::path& s) { editSave(s, "UPDATE sealed SET kind = 'int' WHERE key = 'rewardOpen1'"); },
         {"rewardOpen1"}},
        {"an unknown type", [](const fs::path& s) { editSave(s, "UPDATE sealed SET kind = 'float' WHERE key = 'Gem'"); }, {"Gem"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores of the previous case are closed before their folder is removed, so that each
        // case edits a newly played save.
        quit();
        fs::remove_all(dir());
        // The key comes from the settings here, so the report can be searched for it below. Each
        // later start in this case needs the same key, or the whole save would be set aside
        // instead of single values failing.
        playSomeGame(keyA);
        c.edit(saveFile());
        start(keyA);
        auto damaged = [&](const std::string& key) {
            return std::find(c.damagedKeys.begin(), c.damagedKeys.end(), key) != c.damagedKeys.end();
        };
        // The second pass repeats every read, and peek reads Gold once more in each, yet a damaged
        // key must be counted and reported just once per start.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(guarded().getInt("Gold", 500), damaged("Gold") ? 500 : 1234);
            EXPECT_EQ(guarded().getInt("Gem", 20), damaged("Gem") ? 20 : 77);
            EXPECT_EQ(guarded().getBool("rewardOpen1", false), !damaged("rewardOpen1"));
            // The default is right in every case: Energy is either absent or, in the copy case,
            // damaged.
            EXPECT_EQ(guarded().getInt("Energy", 100), 100);
            EXPECT_EQ(guarded().peek("Gold").has_value(), !damaged("Gold"));
        }
        EXPECT_EQ(guarded().tamperedReads(), static_cast<int>(c.damagedKeys.size()));
        // The quotes around the key keep it from matching inside a longer word. Together with the
        // line count below, this allows one line per damaged key and nothing else.
        for (const auto& key : c.damagedKeys) EXPECT_EQ(countOf(report.str(), "\"" + key + "\""), 1u) << report.str();
        EXPECT_EQ(countOf(report.str(), "\n"), c.damagedKeys.size()) << report.str();
        EXPECT_EQ(report.str().find(keyA), std::string::npos);
        EXPECT_EQ(prefs().getString("ExitTime", ""), "2024-05-06-07-08-09");

        // The game writing the key again mends it for good.
        for (const auto& key : c.damagedKeys) guarded().setInt(key, 5);
        // No commit or quit comes before this start, so the start itself must see the new values
        // stored. The flag rewardOpen1 is also mended with setInt, which shows that a write
        // replaces the kind along with the blob.
        start(keyA);
        for (const auto& key : c.damagedKeys) EXPECT_EQ(guarded().getInt(key, 0), 5);
        EXPECT_EQ(report.str(), "");
    }
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& save)> damage;
};

// A save that cannot be read at all is reported in one line, kept byte for byte under a
// new name, and the game starts on a new save that works and keeps what it is given.
TEST_F(SaveFolder, ADamagedSaveIsSetAsideAndANewOneStarted) {
    // The fixed seed gives the same bytes on every run, so a failing case can be repeated.
    auto garbage = [](std::size_t size) {
        std::mt19937 random(7);
        std::vector<unsigned char> bytes(size);
        for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
        return bytes;
    };
    // Some of these files are no longer readable databases; others open in SQLite but differ from
    // the expected tables, layout number or meta rows. Both sorts must end the same way, since the
    // loop below makes no difference between them.
    const std::vector<DamageCase> cases = {
        {"garbage", [&](const fs::path& s) { writeBytes(s, garbage(8192)); }},
        {"garbage header",
         [&](const fs::path& s) {
             // The first 100 bytes of a SQLite file are its header. Only they are overwritten, so
             // the pages of data behind them are still intact.
             auto bytes = readBytes(s);
             const auto noise = garbage(100);
             std::copy(noise.begin(), noise.end(), bytes.begin());
             writeBytes(s, bytes);
         }},
        {"cut short",
         [](const fs::path& s) {
             auto bytes = readBytes(s);
             // The extra 100 bytes make the file end inside a page: 8192 bytes, for example,
             // become 4196.
             bytes.resize(bytes.size() / 2 + 100);
             writeBytes(s, bytes);
         }},
        {"a stranger's database", [](const fs::path& s) {
             // Without the removal, the notes table would be added to the game's own save instead
             // of standing in a foreign database.
             fs::remove(s);
             editSave(s, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');");
         }},
        {"check record removed", [](const fs::path& s) { editSave(s, "DELETE FROM meta"); }},
        {"table dropped", [](const fs::path& s) { editSave(s, "DROP TABLE sealed"); }},
        {"layout from elsewhere", [](const fs::path& s) { editSave(s, "PRAGMA user_version = 7"); }},
        {"a trigger added", [](const fs::path& s) {
             // This trigger would put the old blob back after each update, so the game's later
             // writes to existing rows would be lost although every row still reads correctly.
             editSave(s, "CREATE TRIGGER keep AFTER UPDATE ON sealed BEGIN UPDATE sealed SET blob = old.blob; END");
         }},
        {"a view added", [](const fs::path& s) { editSave(s, "CREATE VIEW gold AS SELECT * FROM sealed"); }},
        {"an index added", [](const fs::path& s) { editSave(s, "CREATE INDEX kinds ON sealed(kind)"); }},
        {"a table changed", [](const fs::path& s) { editSave(s, "ALTER TABLE texts ADD COLUMN note TEXT"); }},
        {"the list of values removed", [](const fs::path& s) { editSave(s, "DELETE FROM meta WHERE name = 'manifest'"); }},
        {"zero bytes", [](const fs::path& s) { writeBytes(s, {}); }},
        {"an empty database", [](const fs::path& s) {
             // SQLite writes nothing to a new file until something changes. Making and dropping a
             // table leaves a valid database with no tables, which is not the same as the
             // zero-byte case.
             fs::remove(s);
             editSave(s, "CREATE TABLE x(a); DROP TABLE x; VACUUM;");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quit();
        fs::remove_all(dir());
        playSomeGame();
        c.damage(saveFile());
        // The bytes must be read before the start, which moves this file and puts a new save in
        // its place.
        const auto damagedBytes = readBytes(saveFile());

        start();
        EXPECT_EQ(countOf(report.str(), "\n"), 1u) << report.str();
        EXPECT_NE(report.str().find("cannot be read"), std::string::npos) << report.str();
        const auto aside = setAside("save.db");
        // This must stop the test on failure, because front() below needs an element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(report.str().find(aside.front().string()), std::string::npos) << report.str();
        EXPECT_EQ(readBytes(aside.front()), damagedBytes);
        EXPECT_EQ(guarded().getInt("Gold", 500), 500);
        EXPECT_EQ(prefs().getString("ExitTime", ""), "");
        // The lost values are not counted as tampered, since the new save never listed them.
        EXPECT_EQ(guarded().tamperedReads(), 0);

        guarded().setInt("Gold", 42);
        // The second start must be silent: the new save opens normally and the file set aside is
        // not reported again.
        start();
        EXPECT_EQ(guarded().getInt("Gold", 500), 42);
        EXPECT_EQ(report.str(), "");
    }
}

TEST_F(SaveFolder, EachDamagedSaveIsKeptUnderItsOwnName) {
    // The rounds follow each other quickly, so a later file must not replace an earlier one even
    // if both are set aside at nearly the same moment. Each save is filled with its own letter to
    // tell them apart.
    for (int time = 0; time < 3; ++time) {
        playSomeGame();
        writeBytes(saveFile(), std::vector<unsigned char>(4096, static_cast<unsigned char>('a' + time)));
        start();
        quit();
    }
    const auto aside = setAside("save.db");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<unsigned char> firstBytes;
    for (const auto& file : aside) firstBytes.push_back(readBytes(file).at(0));
    // The order in which the files are listed need not be the order they were set aside in, so the
    // letters are sorted before comparing.
    std::sort(firstBytes.begin(), firstBytes.end());
    EXPECT_EQ(firstBytes, (std::vector<unsigned char>{'a', 'b', 'c'}));
}

TEST_F(SaveFolder, ALogLeftBesideADamagedSaveGoesAsideWithIt) {
    playSomeGame();
    writeBytes(saveFile(), std::vector<unsigned char>(4096, 'x'));
    const std::vector<unsigned char> log(100, 'w');
    // SQLite finds a log by its name, the database's name plus "-wal". Left here, this one would
    // lie beside the new save, so it must move and take the matching new name.
    writeBytes(dir() / "save.db-wal", log);
    start();
    const auto aside = setAside("save.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside.front().string() + "-wal"), log);
    EXPECT_EQ(guarded().getInt("Gold", 500), 500);
}

// Another program (the sqlite3 shell) killed in the middle of a change leaves a journal
// to roll back. That is SQLite's own recovery, not damage: the save opens as it was.
TEST_F(SaveFolder, ASaveLeftMidChangeByAKilledProgramIsRolledBack) {
    playSomeGame();
    // The change is made in a child process so that it can be killed without ending the test. It
    // opens its own connection, as SQLite connections must not be used across a fork.
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(saveFile().c_str(), &db);
        // Leaving WAL mode makes SQLite keep a rollback journal. With a cache of one page, about 1
        // MB of filler (2000 rows of 500 bytes) spills into the save before any commit. The last
        // update relabels every row, so Gold could not read as 1234 unless the change is rolled
        // back. SIGKILL then leaves no chance to tidy up.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN; CREATE TABLE filler(x);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                     "  INSERT INTO filler SELECT randomblob(500) FROM n;"
                     "UPDATE sealed SET kind = 'edited';",
                     nullptr, nullptr, nullptr);
        ::raise(SIGKILL);
    }
    // Waiting makes sure the child is gone, and its file locks with it, before the game opens the
    // save.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The results of the SQL are not checked, so this is what proves that the setup worked:
    // without a journal there would be nothing to roll back.
    ASSERT_TRUE(fs::exists(dir() / "save.db-journal")) << "the change did not reach the disk half done";

    start();
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
    EXPECT_TRUE(guarded().getBool("rewardOpen1", false));
    EXPECT_TRUE(setAside("save.db").empty());
}

TEST_F(SaveFolder, ASaveSealedWithAnotherKeyIsSetAside) {
    playSomeGame(keyA);
    start(keyB);
    // A wrong key is judged for the save as a whole and has its own message, instead of each value
    // being reported as damaged.
    EXPECT_NE(report.str().find("different key"), std::string::npos) << report.str();
    EXPECT_EQ(setAside("save.db").size(), 1u);
    EXPECT_EQ(guarded().getInt("Gold", 500), 500);
    EXPECT_EQ(report.str().find(keyA), std::string::npos);
    EXPECT_EQ(report.str().find(keyB), std::string::npos);
    EXPECT_FALSE(fs::exists(keyFile())) << "a key from the settings needs no key file";

    guarded().setInt("Gold", 10);
    start(keyB);
    EXPECT_EQ(guarded().getInt("Gold", 500), 10);
    EXPECT_EQ(report.str(), "");
}

TEST_F(SaveFolder, AMalformedKeySettingFallsBackToTheKeyFile) {
    // In order: far too short, 63 digits, 65 digits, then two of the right length 64 with one
    // character that is not a hex digit, a "g" at the start and a space in the middle.
    const std::vector<std::string> badKeys = {"abc", keyA.substr(1), keyA + "0", "g" + keyA.substr(1),
                                              keyA.substr(0, 32) + " " + keyA.substr(33)};
    // The save is played once, with the key file, and not reset between the bad settings, so each
    // start must find the same key and leave both files in place.
    playSomeGame();
    for (const auto& bad : badKeys) {
        SCOPED_TRACE(bad);
        start(bad);
        EXPECT_NE(report.str().find("not 64 hex digits"), std::string::npos) << report.str();
        EXPECT_EQ(report.str().find(bad), std::string::npos) << "the setting is a secret";
        EXPECT_EQ(countOf(report.str(), "\n"), 1u) << report.str();
        EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
    }
    EXPECT_TRUE(setAside("save.db").empty());
}

// Without its key the save cannot be opened, so both are set aside and a new pair is made. The
// short key is kept byte for byte rather than overwritten.
TEST_F(SaveFolder, AKeyFileOfTheWrongSizeIsSetAsideWithItsSave) {
    playSomeGame();
    const std::vector<unsigned char> shortKey(10, 0x42);
    writeBytes(keyFile(), shortKey);
    start();
    EXPECT_NE(report.str().find("10 bytes"), std::string::npos) << report.str();
    const auto keysAside = setAside("save.key");
    ASSERT_EQ(keysAside.size(), 1u);
    EXPECT_EQ(readBytes(keysAside.front()), shortKey);
    EXPECT_EQ(setAside("save.db").size(), 1u);
    EXPECT_EQ(fs::file_size(keyFile()), 32u);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    EXPECT_EQ(guarded().getInt("Gold", 500), 500);

    guarded().setInt("Gold", 88);
    start();
    EXPECT_EQ(guarded().getInt("Gold", 500), 88);
    EXPECT_EQ(report.str(), "");
}

TEST_F(SaveFolder, AKeyFileOthersCanReadIsMadePrivate) {
    playSomeGame();
    // These rights add up to 0644. The start must narrow them to 0600, say so in one line and go
    // on using the same key.
    fs::permissions(keyFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    start();
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    EXPECT_EQ(countOf(report.str(), "\n"), 1u) << report.str();
    EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
}

struct UnusableFolder {
    const char* name;
    std::function<fs::path(const fs::path& root)> make;  ///< gives the data folder to use
};

// A folder the game cannot use means one clear line and a run on an in-memory save, never
// an abort; nothing of what stands in the way is touched.
TEST_F(SaveFolder, AnUnusableFolderMeansAnInMemorySave) {
    // These obstacles stop even root, so they can be tested in this process whoever runs it.
    // Missing permissions would not stop root and need the separate test below.
    const std::vector<UnusableFolder> cases = {
        {"a file where a folder should be",
         [](const fs::path& root) {
             // The path returned lies below a regular file, so no folder can be created there.
             writeBytes(root / "not-a-folder", {1, 2, 3});
             return root / "not-a-folder" / "data";
         }},
        {"a symlink loop",
         [](const fs::path& root) {
             // The first link points to a name that does not exist yet, which is allowed; the
             // second closes the loop.
             fs::create_directory_symlink(root / "loop-b", root / "loop-a");
             fs::create_directory_symlink(root / "loop-a", root / "loop-b");
             return root / "loop-a" / "data";
         }},
        {"a name over the length limit", [](const fs::path& root) { return root / std::string(300, 'n') / "data"; }},
        {"a folder name that is a device", [](const fs::path&) { return fs::path("/dev/null/data"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        report.str("");
        // Opened directly rather than through start(), because the data folder differs in each
        // case.
        files = openSave({c.make(folder.path()), ""}, report);
        ASSERT_TRUE(files.guarded && files.prefs);
        EXPECT_EQ(countOf(report.str(), "\n"), 1u) << report.str();
        EXPECT_NE(report.str().find("in-memory save"), std::string::npos) << report.str();
        guarded().setInt("Gold", 700);
        prefs().setString("ExitTime", "2024-01-01-00-00-00");
        files.commit();
        EXPECT_EQ(guarded().getInt("Gold", 500), 700);
        EXPECT_EQ(prefs().getString("ExitTime", ""), "2024-01-01-00-00-00");
        quit();
    }
    EXPECT_EQ(readBytes(folder.path() / "not-a-folder"), std::vector<unsigned char>{}) << "set up afresh per case";
}

TEST(SaveFolderDeathTest, AFolderUnderAParentThePlayerMayNotEnterMeansAnInMemorySave) {
    dw::test::TempDir folder;
    const fs::path parent = folder.path() / "locked";
    fs::create_directories(parent);
    // The block runs in a child process, so giving up root does not affect the other tests. The
    // folder is locked while the child still has the right to do so, and the group is changed
    // before the user because setgid would be refused afterwards. Exit code 2 means the rights
    // could not be dropped, 1 that a check failed.
    EXPECT_EXIT(
        {
            // Root enters any folder, so the child takes an ordinary user's rights first.
            fs::permissions(parent, fs::perms::none);
            constexpr uid_t nobody = 65534;
            if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
            std::ostringstream report;
            SaveFiles files = openSave({parent / "data", ""}, report);
            files.guarded->setInt("Gold", 700);
            files.commit();
            const bool ok = files.guarded->getInt("Gold", 500) == 700 && countOf(report.str(), "\n") == 1 &&
                            report.str().find("in-memory save") != std::string::npos;
            std::cerr << report.str() << (ok ? "checks passed" : "checks failed") << "\n";
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "checks passed");
    // The child's change of mode stays on disk, so access is given back here to let the temporary
    // folder be removed.
    fs::permissions(parent, fs::perms::owner_all);
}

// Temporary files of a start killed while it made the key or the save are cleared once
// they are old enough not to be another start's, still at work.
TEST_F(SaveFolder, TemporaryFilesOfAnInterruptedStartAreCleared) {
    playSomeGame();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // A file is cleared only if its name has the right form and it is old. fresh1 has the form but
    // is new, and notmine-at-all below is old but has a different form, so both must stay.
    for (const char* name : {"save.key.Ab12Cd", "save.db.x9Y8z7", "save.db.x9Y8z7-journal", "save.key.fresh1"}) {
        writeBytes(dir() / name, {1, 2, 3});
        // The comparison goes through string_view because comparing two char pointers would
        // compare addresses, not text.
        if (std::string_view(name) != "save.key.fresh1") fs::last_write_time(dir() / name, old);
    }
    writeBytes(dir() / "save.key.notmine-at-all", {4});
    fs::last_write_time(dir() / "save.key.notmine-at-all", old);
    fs::remove(saveFile());  // so this start makes a new save too
    start();
    EXPECT_EQ(filesStartingWith(dir(), "save.key.Ab12Cd").size(), 0u);
    // The prefix also matches the file ending in "-journal", so a count of zero covers both.
    EXPECT_EQ(filesStartingWith(dir(), "save.db.x9Y8z7").size(), 0u);
    EXPECT_EQ(filesStartingWith(dir(), "save.key.fresh1").size(), 1u);
    EXPECT_EQ(filesStartingWith(dir(), "save.key.notmine-at-all").size(), 1u);
    EXPECT_EQ(report.str(), "");
}

}  // namespace
}  // namespace dw::store

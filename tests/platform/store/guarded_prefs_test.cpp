// What every save does, in memory or on disk: defaults, round trips, deletes, types.
#include "platform/store/GuardedPrefs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

namespace dw::store {
namespace {

enum class Backing {
    Memory,
    File
};

// Each test body runs once for each backing, on a new fixture, so both kinds of save must give the
// same answers and every test begins with an empty report.
class EverySave : public ::testing::TestWithParam<Backing> {
protected:
    void SetUp() override {
        files = GetParam() == Backing::Memory ? openMemorySave(report)
                                              : openSave({folder.path() / "data", ""}, report);
        ASSERT_TRUE(files.guarded && files.prefs);
    }

    GuardedPrefs& guarded() { return *files.guarded; }
    Prefs& prefs() { return *files.prefs; }

    // Members are destroyed in reverse order: the save goes first, while the report it was opened
    // with and the folder its file lies in still exist.
    dw::test::TempDir folder;
    std::ostringstream report;
    SaveFiles files;
};

TEST_P(EverySave, MissingKeysReadAsTheDefaultOfANewGame) {
    EXPECT_EQ(guarded().getInt("Gold", 500), 500);
    EXPECT_EQ(guarded().getInt("Gem", 20), 20);
    EXPECT_FALSE(guarded().getBool("rewardOpen1", false));
    EXPECT_TRUE(guarded().getBool("someFlag", true));
    EXPECT_EQ(prefs().getString("StartTimeMissions", "2020-07-11-12-10-15"), "2020-07-11-12-10-15");
    EXPECT_FALSE(guarded().hasKey("Gold"));
    EXPECT_FALSE(prefs().hasKey("ExitTime"));
    // peek() takes no default, so it can tell a missing key from one that holds the default. A
    // missing key must not count as tampering either.
    EXPECT_EQ(guarded().peek("Gold"), std::nullopt);
    EXPECT_EQ(guarded().tamperedReads(), 0);
    EXPECT_EQ(report.str(), "");
}

TEST_P(EverySave, NumbersReadBackAsWritten) {
    // The value 500 equals the default passed below, so getInt() alone could not tell a lost write
    // from a good one; peek() and hasKey() settle it.
    for (std::int32_t value : {0, -5, 500, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        guarded().setInt("Gold", value);
        EXPECT_EQ(guarded().getInt("Gold", 500), value);
        EXPECT_EQ(guarded().peek("Gold"), StoredValue{value});
        EXPECT_TRUE(guarded().hasKey("Gold"));
    }
}

TEST_P(EverySave, FlagsReadBackAsWritten) {
    for (bool value : {true, false, true}) {
        guarded().setBool("MissionCompleted3", value);
        // The default is the opposite of what was written, so a lost flag cannot pass as a stored
        // one.
        EXPECT_EQ(guarded().getBool("MissionCompleted3", !value), value);
        EXPECT_EQ(guarded().peek("MissionCompleted3"), StoredValue{value});
    }
}

TEST_P(EverySave, KeysAreCaseSensitiveAndIndependent) {
    guarded().setInt("Gold", 900);
    guarded().setInt("gold", 1);
    guarded().setInt("Gem", 35);
    EXPECT_EQ(guarded().getInt("Gold", 500), 900);
    EXPECT_EQ(guarded().getInt("gold", 500), 1);
    EXPECT_EQ(guarded().getInt("Gem", 20), 35);
    // This third spelling was never written, so it must fall through to the default.
    EXPECT_EQ(guarded().getInt("GOLD", 500), 500);
}

TEST_P(EverySave, DeletedKeysReadAsTheirDefaultAgain) {
    guarded().setInt("Energy", 40);
    prefs().setString("ExitTime", "2024-01-02-03-04-05");
    guarded().deleteKey("Energy");
    prefs().deleteKey("ExitTime");
    EXPECT_EQ(guarded().getInt("Energy", 100), 100);
    EXPECT_FALSE(guarded().hasKey("Energy"));
    EXPECT_EQ(prefs().getString("ExitTime", ""), "");
    EXPECT_FALSE(prefs().hasKey("ExitTime"));
    // Deleting a key that does not exist must leave no line in the report.
    guarded().deleteKey("neverWritten");
    EXPECT_EQ(report.str(), "");
}

TEST_P(EverySave, AKeyTakesTheTypeOfItsLastWrite) {
    guarded().setInt("Tutorial", 1);
    guarded().setBool("Tutorial", true);
    EXPECT_TRUE(guarded().getBool("Tutorial", false));
    // The earlier int under this key must leave no trace that would make the bool read look like a
    // type mismatch.
    EXPECT_EQ(guarded().tamperedReads(), 0);
}

TEST_P(EverySave, ReadingTheOtherTypeGivesTheDefaultAndIsCountedOnce) {
    guarded().setBool("rewardOpen2", true);
    guarded().setInt("MissionStars", 4);
    EXPECT_EQ(guarded().getInt("rewardOpen2", 7), 7);
    EXPECT_EQ(guarded().getInt("rewardOpen2", 7), 7);
    EXPECT_FALSE(guarded().getBool("MissionStars", false));
    // Three reads asked for the wrong type, but two of them were of the same key, so the count is
    // 2: one for each key.
    EXPECT_EQ(guarded().tamperedReads(), 2);
    EXPECT_NE(report.str().find("\"rewardOpen2\""), std::string::npos);
    EXPECT_NE(report.str().find("\"MissionStars\""), std::string::npos);
    EXPECT_EQ(guarded().getBool("rewardOpen2", false), true) << "the value itself is unharmed";
}

TEST_P(EverySave, TextsReadBackAsWritten) {
    // The last text needs its length of 10 spelled out (3 letters, the nul, 6 letters), or the
    // string would end at the nul. The empty text shows that a stored "" is not a missing key: it
    // must win over "default", and hasKey() must be true.
    const std::vector<std::string> texts = {"2020-07-11-12-10-15", "", "Привет, мир", "it's \"quoted\"; DROP TABLE texts; --",
                                            std::string("nul\0inside", 10)};
    for (const auto& text : texts) {
        prefs().setString("ExitTime", text);
        EXPECT_EQ(prefs().getString("ExitTime", "default"), text);
        EXPECT_TRUE(prefs().hasKey("ExitTime"));
    }
}

TEST_P(EverySave, KeysAreDataNeverCode) {
    // Pasted into a statement, this key would close the quoted text and drop the table of sealed
    // values. Gold is written and read afterwards to show that the table is still there.
    const std::string key = "x'); DROP TABLE sealed; --";
    guarded().setInt(key, 3);
    guarded().setInt("Gold", 600);
    prefs().setString(key, "still text");
    EXPECT_EQ(guarded().getInt(key, 0), 3);
    EXPECT_EQ(guarded().getInt("Gold", 500), 600);
    EXPECT_EQ(prefs().getString(key, ""), "still text");
}

// The generated name becomes part of the test's name, where GoogleTest accepts no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Saves, EverySave, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& param) { return param.param == Backing::Memory ? "InMemory" : "OnDisk"; });

}  // namespace
}  // namespace dw::store

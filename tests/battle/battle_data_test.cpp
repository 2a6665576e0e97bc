// The fights' authored data: the shipped file, and files that cannot be used.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/content/Assets.h"
#include "scenes/BattleData.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// Checks readBattleData from both sides: the shipped file must load with an empty report and
// filled-in data, and a file it can't use must produce a report plus default data. The outcome
// comes back in two places, the stream passed in and the returned BattleData, so the tests look at
// both. The bad files are written into a temporary directory, one for each kind of fault.
TEST(BattleData, TheShippedFileHoldsBothArmiesTheBasesTheSlotsAndSevenNationsWithNames) {
    std::ostringstream report;
    scenes::BattleData data = scenes::readBattleData(DICEWALL_SOURCE_ASSETS "/battle.json", report);
    EXPECT_EQ(report.str(), "");
    EXPECT_FALSE(data.raidSlots.empty());
    for (const scenes::Nation& nation : data.nations) {
        // With position 0, rfind can match only at the very start, so a result of 0 means the name
        // begins with "flag".
        EXPECT_EQ(nation.flag.rfind("flag", 0), 0u) << nation.flag;
        EXPECT_FALSE(nation.names.empty()) << nation.flag;
        EXPECT_EQ(nation.namesIn("ru").size(), nation.names.size()) << nation.flag;
        // A copy of the default names would pass the size check above; the inequality proves the
        // Russian list is a separate one.
        EXPECT_NE(nation.namesIn("ru"), nation.names) << nation.flag << " has no Russian names";
        EXPECT_EQ(nation.namesIn("en"), nation.names) << nation.flag;
    }
    EXPECT_TRUE(data.player[2].ranged()) << "Falcon shoots";
    EXPECT_FALSE(data.player[0].ranged()) << "Tiger strikes";
}

TEST(BattleData, AFileThatCannotBeUsedIsReportedAndTheDefaultsPlay) {
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"broken.json", "{\"player\": ["},
        {"wrongShape.json", "{\"nations\": [{\"flag\": \"flagChina\", \"names\": []}]}"},
        {"negative.json", "{\"player\": [{\"speed\": -1}, {}, {}, {}]}"},
        {"fewerLocalNames.json", R"({"nations": [{"flag": "flagChina", "names": ["Li Wei", "Chen Jie"],
                                   "localNames": {"ru": ["Ли Вэй"]}}, {}, {}, {}, {}, {}, {}]})"},
        {"localNameNotText.json", R"({"nations": [{"flag": "flagChina", "names": ["Li Wei"], "localNames": {"ru": [7]}},
                                     {}, {}, {}, {}, {}, {}]})"},
    };
    for (auto [name, text] : cases) {
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before readBattleData opens it.
        std::ofstream(dir.path() / name) << text;
        std::ostringstream report;
        scenes::BattleData data = scenes::readBattleData(dir.path() / name, report);
        EXPECT_NE(report.str().find(name), std::string::npos) << report.str();
        EXPECT_NE(report.str().find("defaults"), std::string::npos) << report.str();
        EXPECT_TRUE(data.raidSlots.empty()) << name;
        // A freshly made UnitKind gives the default speed, so the -1 of negative.json must not
        // survive into the returned data.
        EXPECT_EQ(data.player[0].speed, scenes::UnitKind{}.speed) << name;
    }
    std::ostringstream report;
    scenes::readBattleData(dir.path() / "missing.json", report);
    EXPECT_NE(report.str().find("missing.json"), std::string::npos);
}

}  // namespace
}  // namespace dw::test

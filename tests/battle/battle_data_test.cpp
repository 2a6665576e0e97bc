// The fights' authored data: the shipped file, the opponent's strength, and files that cannot be used.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <tuple>

#include "platform/content/Assets.h"
#include "scenes/BattleData.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// An empty report is the sign of a file read without complaint, so it is checked first; the later
// checks would otherwise be looking at default data.
TEST(BattleData, TheShippedFileHoldsBothArmiesTheBasesTheSlotsAndSevenNationsWithNames) {
    std::ostringstream report;
    scenes::BattleData data = scenes::readBattleData(DICEWALL_SOURCE_ASSETS "/battle.json", report);
    EXPECT_EQ(report.str(), "");
    EXPECT_FALSE(data.raidSlots.empty());
    for (const scenes::Nation& nation : data.nations) {
        EXPECT_EQ(nation.flag.rfind("flag", 0), 0u) << nation.flag;
        EXPECT_FALSE(nation.names.empty()) << nation.flag;
        // The translated list must be as long as the main one, and must also differ from it, so a
        // list merely repeated under "ru" fails. Asking for "en" gives the main names themselves.
        EXPECT_EQ(nation.namesIn("ru").size(), nation.names.size()) << nation.flag;
        EXPECT_NE(nation.namesIn("ru"), nation.names) << nation.flag << " has no Russian names";
        EXPECT_EQ(nation.namesIn("en"), nation.names) << nation.flag;
    }
    EXPECT_TRUE(data.player[2].ranged()) << "Falcon shoots";
    EXPECT_FALSE(data.player[0].ranged()) << "Tiger strikes";
    // A ring of counters, the same on both sides: every type is some type's answer, none its own.
    for (const auto* side : {&data.player, &data.opponent}) {
        // Entry type - 1 holds the number of the type that has its bonus against that type, and 0
        // stands for no answer. That is why the loop runs over types 1 to 4 but indexes from 0.
        std::array<int, 4> counters = scenes::countersOf(*side);
        for (int type = 1; type <= 4; ++type) {
            EXPECT_NE(counters[static_cast<size_t>(type - 1)], 0) << "nothing answers type " << type;
            EXPECT_NE(counters[static_cast<size_t>(type - 1)], type);
            EXPECT_GT((*side)[static_cast<size_t>(type - 1)].bonusFactor, 1.0f) << type;
        }
        // This is trivially true on the first pass; on the second it holds the opponent's ring to
        // the player's.
        EXPECT_EQ(counters, scenes::countersOf(data.player));
    }
}

TEST(BattleData, TheOpponentsStrengthAndTheRaidsProgressAreRead) {
    TempDir dir;
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the file is read below.
    std::ofstream(dir.path() / "strength.json")
        << R"({"opponentStrength": {"levelPerArmyLevel": 1.5, "levelOffset": -2, "difficultyPerBand": 3, "levelPerBand": 0.75,
                                    "levelSpread": 0, "healthPercent": 120, "damagePercent": 80, "answerPercent": 60},
               "raidProgress": {"complexityAtStart": -4, "complexityPerArmyLevel": 20, "complexityPerBand": 2,
                                "difficultyPerBand": 5, "spread": 6},
               "player": [{"bonusAgainst": 4, "bonusFactor": 3}, {}, {}, {}]})";
    std::ostringstream report;
    scenes::BattleData data = scenes::readBattleData(dir.path() / "strength.json", report);
    EXPECT_EQ(report.str(), "");
    const battle::OpponentStrength& s = data.opponentStrength;
    // The fractions used, such as 1.5 and 0.75, have exact binary forms, so the floats can be
    // compared for equality. A levelSpread of 0 is accepted here, unlike the percent of 0 and the
    // spread of -1 in the unusable files below.
    EXPECT_EQ(std::make_tuple(s.levelPerArmyLevel, s.levelOffset, s.difficultyPerBand, s.levelPerBand, s.levelSpread),
              std::make_tuple(1.5f, -2.0f, 3, 0.75f, 0));
    EXPECT_EQ(std::make_tuple(s.healthPercent, s.damagePercent, s.answerPercent), std::make_tuple(120, 80, 60));
    const battle::RaidProgress& p = data.raidProgress;
    EXPECT_EQ(std::make_tuple(p.complexityAtStart, p.complexityPerArmyLevel, p.complexityPerBand, p.difficultyPerBand, p.spread),
              std::make_tuple(-4.0f, 20.0f, 2.0f, 5, 6));
    // Only the first unit names a target: type 1 has its bonus against type 4, so the fourth entry
    // is 1. The three empty units answer nobody, which leaves the other entries at 0.
    EXPECT_EQ(scenes::countersOf(data.player), (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_EQ(data.player[0].bonusFactor, 3.0f);
}

TEST(BattleData, AFileThatCannotBeUsedIsReportedAndTheDefaultsPlay) {
    TempDir dir;
    // Each pair is a file name and its text. The name is also what the report is searched for, so
    // it should tell the cases apart.
    const std::pair<const char*, const char*> cases[] = {
        {"broken.json", "{\"player\": ["},
        {"wrongShape.json", "{\"nations\": [{\"flag\": \"flagChina\", \"names\": []}]}"},
        {"negative.json", "{\"player\": [{\"speed\": -1}, {}, {}, {}]}"},
        {"fewerLocalNames.json", R"({"nations": [{"flag": "flagChina", "names": ["Li Wei", "Chen Jie"],
                                   "localNames": {"ru": ["Ли Вэй"]}}, {}, {}, {}, {}, {}, {}]})"},
        {"localNameNotText.json", R"({"nations": [{"flag": "flagChina", "names": ["Li Wei"], "localNames": {"ru": [7]}},
                                     {}, {}, {}, {}, {}, {}]})"},
        {"noSuchType.json", R"({"player": [{"bonusAgainst": 5}, {}, {}, {}]})"},
        {"strengthNotObject.json", R"({"opponentStrength": 3})"},
        {"negativeSpread.json", R"({"raidProgress": {"spread": -1}})"},
        {"zeroPercent.json", R"({"opponentStrength": {"healthPercent": 0}})"},
    };
    for (auto [name, text] : cases) {
        std::ofstream(dir.path() / name) << text;
        std::ostringstream report;
        scenes::BattleData data = scenes::readBattleData(dir.path() / name, report);
        // The report must name the file and say that the defaults are used, so that whoever edits
        // the data learns both what failed and what is played instead.
        EXPECT_NE(report.str().find(name), std::string::npos) << report.str();
        EXPECT_NE(report.str().find("defaults"), std::string::npos) << report.str();
        // The shipped file has raid slots, so an empty list shows that the built-in defaults came
        // back and not the shipped data. The speed is compared with a fresh UnitKind, which
        // catches a value such as -1 being kept from a rejected file.
        EXPECT_TRUE(data.raidSlots.empty()) << name;
        EXPECT_EQ(data.player[0].speed, scenes::UnitKind{}.speed) << name;
    }
    std::ostringstream report;
    // A missing file must be reported, not thrown: an exception leaving this call would fail the
    // test.
    scenes::readBattleData(dir.path() / "missing.json", report);
    EXPECT_NE(report.str().find("missing.json"), std::string::npos);
}

}  // namespace
}  // namespace dw::test

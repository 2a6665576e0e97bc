// The enemy kinds the waves send come from assets/enemy_kinds.json; a broken file is told
// with the setting at fault and leaves the built-in kinds, so the waves still come.
#include <fstream>

#include <gtest/gtest.h>

#include "campaign/EnemyKinds.h"
#include "core/TableAssets.h"
#include "platform/content/Assets.h"
#include "platform/content/TableLibrary.h"
#include "support/TempDir.h"

namespace dw {
namespace {

TEST(EnemyKinds, TheShippedKindsSendABiggerSlowerBoss) {
    // The load gives back either the kinds or a LoadProblem, never both, so the test has to ask
    // which one it holds before taking it out.
    auto loaded = EnemyKinds::load(content::findAssets(content::currentAssetSearch()) / "enemy_kinds.json");
    // The message is built only when the assertion fails; taking the LoadProblem out of a good
    // load would throw.
    ASSERT_TRUE(std::holds_alternative<EnemyKinds>(loaded)) << content::describe(std::get<content::LoadProblem>(loaded));
    const EnemyKinds& kinds = std::get<EnemyKinds>(loaded);
    EXPECT_FALSE(kinds.enemy.boss);
    EXPECT_TRUE(kinds.boss.boss);
    EXPECT_GT(kinds.boss.scale, kinds.enemy.scale);
    EXPECT_LT(kinds.boss.speed, kinds.enemy.speed);
    // Being slower than an enemy is not enough: a boss at speed 0 would pass the line above and
    // never reach the wall.
    EXPECT_GT(kinds.boss.speed, 0);
    EXPECT_EQ(kinds.enemy.tables, content::enemyTables);
    EXPECT_EQ(kinds.boss.tables, content::bossTables);  // a boss's strength is its own
}

// One broken file: its whole text, and a part of the message that must be told for it. The name
// becomes the end of the test's name, so it must be unique and hold only letters and digits.
struct BrokenKinds {
    const char* name;
    const char* text;
    const char* says;
};

class EnemyKindsBroken : public ::testing::TestWithParam<BrokenKinds> {};

TEST_P(EnemyKindsBroken, IsToldWithTheSettingAndLeavesTheBuiltInKinds) {
    test::TempDir assets;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the library reads the file.
    std::ofstream(assets.path() / "enemy_kinds.json") << GetParam().text;
    content::TableLibrary library{assets.path()};
    EnemyKinds kinds = EnemyKinds::loadFor(&library);
    // Exactly one problem per file, and an ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(library.problems().size(), 1u);
    const std::string told = content::describe(library.problems().front());
    EXPECT_NE(told.find("enemy_kinds.json"), std::string::npos) << told;
    EXPECT_NE(told.find(GetParam().says), std::string::npos) << told;
    EXPECT_NE(told.find("the built-in enemies are sent"), std::string::npos) << told;
    // One setting is sampled from each kind, since a fault in Enemy alone must bring back the
    // built-in boss as well.
    EXPECT_EQ(kinds.enemy.picture, EnemyKinds::builtIn().enemy.picture);
    EXPECT_EQ(kinds.boss.speed, EnemyKinds::builtIn().boss.speed);
}

// Several texts are short of more than the setting they name: the negative speed comes without a
// picture, tables or a Boss. The message must still name the wrong value, so a bad value or an
// unknown name has to be told ahead of what is missing.
INSTANTIATE_TEST_SUITE_P(
    Files, EnemyKindsBroken,
    ::testing::Values(
        BrokenKinds{"NoBoss", R"({"Enemy": {"picture": "enemy", "tables": "enemy", "scale": 1, "speed": 0.02, "removalDelay": 0.5, "boss": false}})",
                    "table 'Boss': is missing"},
        BrokenKinds{"AMissingSetting", R"({"Enemy": {"picture": "enemy", "tables": "enemy", "scale": 1, "speed": 0.02, "boss": false},
                                 "Boss": {"picture": "boss", "tables": "boss", "scale": 1.6, "speed": 0.012, "removalDelay": 1, "boss": true}})",
                    "table 'Enemy.removalDelay': is missing"},
        BrokenKinds{"AnUnknownKind", R"({"Dragon": {}})", "table 'Dragon': is not an enemy kind"},
        BrokenKinds{"AnUnknownSetting", R"({"Enemy": {"wings": 2}})", "table 'Enemy.wings': is not a setting of an enemy kind"},
        BrokenKinds{"ANegativeSpeed", R"({"Enemy": {"speed": -1}})", "table 'Enemy.speed': must be a number from 0 to 10, not -1"},
        BrokenKinds{"ATextForAFlag", R"({"Enemy": {"boss": "no"}})", "table 'Enemy.boss': must be true or false"},
        BrokenKinds{"AKindThatGivesWayWhole", R"({"Enemy": {"mostGiveWay": 1}})", "table 'Enemy.mostGiveWay': must be a number from 0 to 0.9, not 1"},
        BrokenKinds{"NoPicture", R"({"Enemy": {"picture": ""}})", "table 'Enemy.picture': must be a picture name"},
        BrokenKinds{"TablesWithoutHealth", R"({"Enemy": {"tables": "turret"}})", "table 'Enemy.tables': must name level tables with \"health\""},
        BrokenKinds{"TablesOutsideTheAssets", R"({"Enemy": {"tables": "../../save"}})", "table 'Enemy.tables': must name level tables"},
        BrokenKinds{"NotJson", R"({"Enemy": )", "line 1"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dw

// The level tables the game ships: each loads with every level its track can reach, and
// holds numbers the turrets, units and upgrade screens can use.
#include "core/DieLevels.h"
#include "core/TableAssets.h"
#include "platform/content/TableLibrary.h"

#include "platform/content/ContentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace dw::content {

// Names the asset in test output instead of its bytes.
void PrintTo(const TableAsset& asset, std::ostream* out) { *out << asset.name; }

namespace {
using testing::sourceAssets;

// Each test of this fixture runs once per shipped asset. The parameter gives the asset's name and
// its required list, which pairs each table name with the highest level that table must hold.
class ShippedTables : public ::testing::TestWithParam<TableAsset> {
protected:
    // Loads with the required levels first, so a bad asset is reported with its description.
    // ADD_FAILURE records the problem and carries on, because the ASSERT forms return without a
    // value and cannot be used in a function that returns a reference.
    const LevelTables& tables() {
        auto loaded = library.load(GetParam().name, GetParam().required);
        if (auto* problem = std::get_if<LoadProblem>(&loaded)) ADD_FAILURE() << describe(*problem);
        return library.tables(GetParam().name);
    }
    // gtest builds a new fixture for every test, so each one loads its asset into a fresh library.
    // References from tables() are for use within that test only.
    TableLibrary library{sourceAssets()};
};

TEST_P(ShippedTables, LoadWithEveryRequiredLevel) {
    auto loaded = library.load(GetParam().name, GetParam().required);
    // The message is evaluated only when the assertion fails. On success the variant holds no
    // LoadProblem, and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<const LevelTables*>(loaded)) << describe(std::get<LoadProblem>(loaded));
    // The lookup by name must agree with the list, since shipped() below loads through
    // requirementsOf.
    EXPECT_EQ(requirementsOf(GetParam().name), GetParam().required);
}

TEST_P(ShippedTables, HoldNoNegativeNumberAndFitTheIntegerRange) {
    const LevelTables& loaded = tables();
    for (const auto& [table, levels] : GetParam().required)
        for (int level = 1; level <= levels; ++level) {
            const double entry = loaded.value(table, level);
            // A NaN fails here too, because it compares false with everything.
            ASSERT_GE(entry, 0) << table << " at level " << level;
            ASSERT_LE(entry, std::numeric_limits<int>::max()) << table << " at level " << level;
        }
}

TEST_P(ShippedTables, NeverGetCheaperOrWeakerWithLevel) {
    const LevelTables& loaded = tables();
    // Starts at 2 because each level is compared with the one below it. Equal neighbours pass, so
    // a table may stay flat for a while.
    for (const auto& [table, levels] : GetParam().required)
        for (int level = 2; level <= levels; ++level)
            ASSERT_GE(loaded.value(table, level), loaded.value(table, level - 1)) << table << " at level " << level;
}

TEST_P(ShippedTables, PriceEveryUpgradeAtLeastOneCardAndOneGem) {
    // A price of 0 would make an upgrade free and the card slider divide by zero.
    const LevelTables& loaded = tables();
    for (const auto& [table, levels] : GetParam().required) {
        // rfind from position 0 can match only at the start, which makes this a prefix test. An
        // asset without such a table passes with nothing checked.
        if (table.rfind("nextLevel", 0) != 0) continue;
        for (int level = 1; level <= levels; ++level) ASSERT_GE(loaded.valueInt(table, level), 1) << table << " at level " << level;
    }
}

// The asset's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryAsset, ShippedTables, ::testing::ValuesIn(shippedTableAssets()),
                         [](const auto& testCase) { return testCase.param.name; });

// The builder track and the army types level up by experience: one point per upgrade,
// and a level gained when the "XP" entry of the current level is reached.
class ShippedExperience : public ShippedTables {};

std::vector<TableAsset> assetsWithExperience() {
    std::vector<TableAsset> found;
    for (const TableAsset& asset : shippedTableAssets())
        if (std::any_of(asset.required.begin(), asset.required.end(), [](const auto& table) { return table.first == "XP"; }))
            found.push_back(asset);
    return found;
}

TEST_P(ShippedExperience, RaiseExperienceThresholdsAtEveryLevel) {
    const LevelTables& loaded = tables();
    // Growth must be strict. With thresholds 5 and 5, running the level rule twice at experience 5
    // would go from level 1 to 3 without a further upgrade. This covers every XP level the table
    // holds, not just the required ones.
    for (int level = 2; level <= loaded.levels("XP"); ++level)
        ASSERT_GT(loaded.value("XP", level), loaded.value("XP", level - 1)) << "XP at level " << level;
}

TEST_P(ShippedExperience, LetExperienceClimbToTheLimitOneUpgradeAtATimeAndNoFurther) {
    const LevelTables& loaded = tables();
    // The limit comes from whichever table stands first in the required list, so the order of that
    // list matters here.
    const int limit = GetParam().required.front().second;
    int level = 1;
    int experience = 0;
    // Each upgrade adds one point and the level rule runs once, as on the upgrade screens.
    while (level < limit) {
        ++experience;
        const int before = level;
        // With thresholds 3 and 5, the third upgrade reaches level 2 and the fifth reaches level
        // 3.
        if (loaded.value("XP", level) <= experience) ++level;
        ASSERT_LE(level - before, 1);
        // Ends the climb when a threshold is out of reach, which would otherwise keep the loop
        // running.
        ASSERT_LT(experience, 1'000'000) << "level " << level << " is never left";
    }
    // The table needs an entry at the limit itself. If the climb ends at experience 5, that entry
    // must be at least 6, because the rule also fires on equality.
    EXPECT_GT(loaded.value("XP", limit), experience) << "a refresh at the limit must not raise the level past it";
}

INSTANTIATE_TEST_SUITE_P(LevelledByExperience, ShippedExperience, ::testing::ValuesIn(assetsWithExperience()),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(ShippedTableAssets, LevelTheBuilderAndEveryArmyTypeByExperience) {
    std::set<std::string> names;
    for (const TableAsset& asset : assetsWithExperience()) names.insert(asset.name);
    // Comparing whole sets catches a missing asset as well as an unexpected one, in any order. An
    // asset that gains an XP table has to be added here.
    EXPECT_EQ(names, (std::set<std::string>{"tower_builder", "army1", "army2", "army3", "army4", "missions"}));
}

TEST(ShippedTableAssets, AreTheFiveTowerTracksTheFourArmyTypesTheEnemyTheBossTheTurretTheMissionsAndTheRaidDice) {
    std::set<std::string> names;
    for (const TableAsset& asset : shippedTableAssets()) names.insert(asset.name);
    EXPECT_EQ(names, (std::set<std::string>{"tower_damage", "tower_attack_speed", "tower_bullet", "tower_builder", "tower_income",
                                            "army1", "army2", "army3", "army4", "enemy", "boss", "turret", "missions", "raid_dice"}));
}

// The caller owns the library and must keep it alive while it uses the returned reference.
const LevelTables& shipped(TableLibrary& library, std::string_view name) {
    return library.tables(name, requirementsOf(name));
}

TEST(ShippedTowerTables, KeepTheShotIntervalWellAboveZeroAtEveryLevel) {
    TableLibrary library{sourceAssets()};
    const LevelTables& speed = shipped(library, towerAttackSpeedTables);
    EXPECT_EQ(speed.valueInt("attackSpeed", 1), 0) << "a new tower shoots once a second";
    for (int level = 1; level <= 100; ++level) {
        // As the tower screen computes it: single precision, 1 - value / 100.
        const float interval = 1.0f - static_cast<float>(speed.valueInt("attackSpeed", level)) / 100.0f;
        // In single precision a value of 79 gives about 0.21 and passes, while 80 gives
        // 0.19999999, just under 0.2f, and fails.
        ASSERT_GE(interval, 0.2f) << "level " << level;
        ASSERT_LE(interval, 1.0f) << "level " << level;
    }
}

TEST(ShippedTowerTables, BuildNewDiceWithinTheBoardsDieLevels) {
    TableLibrary library{sourceAssets()};
    const LevelTables& builder = shipped(library, towerBuilderTables);
    EXPECT_EQ(builder.valueInt("builder", 1), 0) << "a new game buys level-0 dice";
    for (int level = 1; level <= 100; ++level) {
        ASSERT_GE(builder.valueInt("builder", level), 0) << "level " << level;
        ASSERT_LE(builder.valueInt("builder", level), kTopDieLevel) << "level " << level;
        // Level 1 has no level below it to compare with.
        if (level > 1) {
            ASSERT_GE(builder.valueInt("builder", level), builder.valueInt("builder", level - 1)) << "level " << level;
        }
    }
    // The levels never fall, so this bound at level 100 holds for all the earlier ones too.
    EXPECT_LT(builder.valueInt("builder", 100), kTopDieLevel) << "bought dice must still have merges ahead";
}

TEST(ShippedTowerTables, FireOneBulletAtFirstAndMoreLater) {
    TableLibrary library{sourceAssets()};
    const LevelTables& bullets = shipped(library, towerBulletTables);
    EXPECT_EQ(bullets.valueInt("bullet", 1), 1);
    EXPECT_GT(bullets.valueInt("bullet", 10), 1);
    EXPECT_EQ(shipped(library, towerDamageTables).valueInt("damage", 1), 0) << "no damage bonus before an upgrade";
    EXPECT_EQ(shipped(library, towerIncomeTables).valueInt("income", 1), 0) << "no income bonus before an upgrade";
}

TEST(ShippedEnemyTables, GiveEveryEnemyHealthAndAFirstEnemyAHandfulOfShotsOfAStartingDie) {
    TableLibrary library{sourceAssets()};
    const LevelTables& enemy = shipped(library, enemyTables);
    // Both references are read in the loop below, so loading the boss must leave the enemy's
    // tables in place.
    const LevelTables& boss = shipped(library, bossTables);
    for (int difficulty = 1; difficulty <= 1000; ++difficulty) {
        ASSERT_GE(enemy.valueInt("health", difficulty), 1);
        ASSERT_GT(boss.valueInt("health", difficulty), enemy.valueInt("health", difficulty)) << "D " << difficulty;
        ASSERT_GE(boss.valueInt("gold", difficulty), 0);
    }
    // A level-0 die deals about 10 damage a shot, one shot a second; the first board is
    // a few of them.
    const int shotsForFirstEnemy = static_cast<int>(std::ceil(enemy.value("health", 1) / 10.0));
    EXPECT_GE(shotsForFirstEnemy, 1);
    // Rounding up makes 200 health 20 shots, the most allowed, and 201 health 21.
    EXPECT_LE(shotsForFirstEnemy, 20);
    // A table that never falls could still be flat, so the two ends are compared strictly.
    EXPECT_GT(enemy.valueInt("health", 1000), enemy.valueInt("health", 1));
    EXPECT_GT(enemy.valueInt("gold", 1000), enemy.valueInt("gold", 1));
}

TEST(ShippedArmyTables, GiveEachArmyTypeItsOwnCharacter) {
    TableLibrary library{sourceAssets()};
    std::set<std::pair<int, int>> firstLevelStats;
    for (int type = 1; type <= 4; ++type) {
        const LevelTables& army = shipped(library, armyTables(type));
        EXPECT_GE(army.valueInt("armyHp", 1), 1) << "type " << type;
        EXPECT_GE(army.valueInt("armyDamage", 1), 1) << "type " << type;
        firstLevelStats.emplace(army.valueInt("armyHp", 1), army.valueInt("armyDamage", 1));
    }
    // Equal pairs collapse in the set. Two types may share health or damage, but not both.
    EXPECT_EQ(firstLevelStats.size(), 4u);
}

}  // namespace
}  // namespace dw::content

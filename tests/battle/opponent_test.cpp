// The computer opponent: its army in a battle (its answers and its strength), the raid base's
// presets, slots and growth with the player, its identity.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "FightPlay.h"
#include "battle/AiFlag.h"
#include "battle/AiSlots.h"
#include "battle/SpawnEnemyBattle.h"
#include "battle/UnitCosts.h"
#include "core/TableAssets.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/character/Unit.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Widgets.h"

namespace dw::test {
namespace {

/// The army levels and campaign difficulty a test sets the player at.
struct Progress {
    // Indexed from 0 while army types count from 1: entry 0 is the level of type 1.
    std::array<int, 4> armyLevels;
    int difficulty;
};

// Only writes the fields. The opponent takes them in at FollowPlayer and the raid base at
// FormulaComplexity, so a test calls one of those after this.
void setProgress(Harness& h, const Progress& p) {
    for (int type = 1; type <= 4; ++type)
        h.run("set UpgradeArmy.army" + std::to_string(type) + "Level " + std::to_string(p.armyLevels[static_cast<size_t>(type - 1)]));
    h.run("set LevelManager.levelDifficulty " + std::to_string(p.difficulty));
}

// Counts by activity in the scene, not by health; foeUnitsNamed below is the one that leaves out
// the dead.
int foeUnits(Harness& h) {
    int n = 0;
    for (auto& o : h.scene().objects())
        if (o->layer() == character::kEnemyLayer && o->findComponent("Unit") && o->activeInHierarchy()) ++n;
    return n;
}

TEST(Opponent, SendsAUnitAtOnceWithItsTwentyFiveEnergy) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Harness::Options options;
        options.seed = seed;
        Harness h(options);
        enterScene(h, "Battle");
        EXPECT_EQ(foeUnits(h), 1) << "seed " << seed;
        int left = std::stoi(h.read("SpawnEnemyBattle.energyEnemy"));
        // What is left of the 25 tells the cost of the unit drawn: 15 after one of 10, 10 after
        // one of 15, 5 after one of 20, 0 after one of 25.
        EXPECT_TRUE(left == 15 || left == 10 || left == 5 || left == 0) << "seed " << seed << " left " << left;
    }
}

TEST(Opponent, ADrawItCannotAffordIsLostWhileItsEnergyGrowsInRealTime) {
    Harness h;
    enterScene(h, "Battle");
    // The opponent has already sent its first unit on entering, so the checks below count from
    // here and not from zero.
    int before = foeUnits(h);
    // 12 covers only the Tiger's 10. The three dearer types must be refused with the energy
    // untouched: no part payment and no debt.
    h.run("set SpawnEnemyBattle.energyEnemy 12\n"
          "call SpawnEnemyBattle.SpawnArmy2\ncall SpawnEnemyBattle.SpawnArmy3\ncall SpawnEnemyBattle.SpawnArmy4\n"
          "expect SpawnEnemyBattle.energyEnemy 12");
    EXPECT_EQ(foeUnits(h), before);
    // The same 12 buys the Tiger and leaves 12 - 10 = 2.
    h.run("call SpawnEnemyBattle.SpawnArmy1\nexpect SpawnEnemyBattle.energyEnemy 2");
    EXPECT_EQ(foeUnits(h), before + 1);
    // Stopped game, the opponent's clock goes on; its next draws find too little to buy.
    h.run("set SpawnEnemyBattle.energyEnemy 0\nset timescale 0\nwait 3.05\nexpect SpawnEnemyBattle.energyEnemy 3");
}

TEST(Opponent, DrawsEveryTypeEveryTwoSeconds) {
    Harness h;
    enterScene(h, "Battle");
    // The draw is random, so the names are gathered over many draws and compared once at the end.
    std::set<std::string> bought;
    for (int draw = 0; draw < 40; ++draw) {
        // Refilled before each draw so that cost never decides which type is bought; the two
        // seconds that follow give time for one draw.
        h.run("set SpawnEnemyBattle.energyEnemy 1000");
        h.wait(2);
        // Inactive objects are not filtered out here, so a unit that has already fallen but is
        // still in the scene counts as bought.
        for (auto& o : h.scene().objects())
            if (o->layer() == character::kEnemyLayer && o->findComponent("Unit")) bought.insert(o->name());
    }
    EXPECT_EQ(bought, (std::set<std::string>{"Tiger", "Serenity", "Falcon", "Prometheus"}));
}

/// A battle whose opponent has 100 energy, answers by `answerPercent` and has had its first
/// unit taken out of play; the player has 100 energy.
SpawnEnemyBattle& emptyBattle(Harness& h, std::int32_t answerPercent) {
    // The scene comes first because the opponent's component exists only in it. The energies are
    // set last, as the unit bought on entering has already been paid from the opponent's.
    enterScene(h, "Battle");
    auto& opponent = h.component<SpawnEnemyBattle>();
    opponent.strength.answerPercent = answerPercent;
    // The unit goes through Damage rather than being deleted, so the game sees it die. 1 << 30 is
    // about 1.07 billion: above any health in play, yet within 32 bits.
    for (character::Unit* unit : h.scene().componentsOfType<character::Unit>())
        if (unit->object().layer() == character::kEnemyLayer) unit->health->Damage(1 << 30);
    h.run("set SpawnEnemyBattle.energyEnemy 100\nset PvpBattle.energyBattle 100");
    return opponent;
}

// Skips dead units, so the first unit that emptyBattle killed is not counted even when it has the
// name asked for.
int foeUnitsNamed(Harness& h, const std::string& name) {
    int n = 0;
    for (character::Unit* unit : h.scene().componentsOfType<character::Unit>())
        if (unit->object().layer() == character::kEnemyLayer && unit->object().name() == name && !unit->health->isDead()) ++n;
    return n;
}

TEST(OpponentAnswers, SendTheCounterOfWhatThePlayerSentUntilItsEnergyIsMet) {
    struct Case {
        int sent, answer, answers;  ///< answers: counters needed to meet the energy sent
    };
    // Serenity holds the Tiger, Falcon picks off Serenity, Prometheus shells the Falcon, Tigers run under Prometheus.
    for (Case c : {Case{1, 2, 1}, Case{2, 3, 1}, Case{3, 4, 1}, Case{4, 1, 3}}) {
        // A new game for each case, so nothing sent or answered in the last one counts towards
        // this one.
        Harness h;
        SpawnEnemyBattle& opponent = emptyBattle(h, 100);
        // Any type can be sent here, since emptyBattle gave the player 100 energy.
        h.run("call SpawnArmyBattle.SpawnArmy" + std::to_string(c.sent));
        for (int answer = 0; answer < c.answers; ++answer) {
            // Checked before each answer, so the type must stay unmet until the last counter is
            // bought. For a Prometheus, two Tigers make 20 energy and it still stands unmet; the
            // third makes 30 and meets it.
            EXPECT_EQ(opponent.unmetPlayerType(), c.sent) << "sent " << c.sent << ", answer " << answer;
            opponent.AiSpawn();
        }
        EXPECT_EQ(opponent.lastAnswered, c.sent);
        EXPECT_EQ(opponent.lastCounter, c.answer) << "sent " << c.sent;
        EXPECT_EQ(foeUnitsNamed(h, battle::kUnitNames[static_cast<size_t>(c.answer - 1)]), c.answers) << "sent " << c.sent;
        // 0 means that no player type is left to answer.
        EXPECT_EQ(opponent.unmetPlayerType(), 0) << "sent " << c.sent;
    }
}

TEST(OpponentAnswers, WaitsForTheCounterItCannotAffordAndNeverAnswersAtZeroPercent) {
    Harness h;
    SpawnEnemyBattle& opponent = emptyBattle(h, 100);
    // 9 is one short of the Tiger, the counter to the Prometheus just sent.
    h.run("call SpawnArmyBattle.SpawnArmy4\nset SpawnEnemyBattle.energyEnemy 9");
    opponent.AiSpawn();  // the Tiger costs 10: nothing is bought, the energy is kept
    EXPECT_EQ(opponent.energyEnemy, 9);
    EXPECT_EQ(opponent.lastCounter, 0);
    // The Prometheus is still unanswered, so there is a counter to send on each of the thirty
    // calls, and the refill to 100 means energy cannot be what holds it back. A lastCounter still
    // at 0 shows that the percentage alone did.
    opponent.strength.answerPercent = 0;
    for (int i = 0; i < 30; ++i) {
        opponent.energyEnemy = 100;
        opponent.AiSpawn();
    }
    EXPECT_EQ(opponent.lastCounter, 0);
}

TEST(OpponentStrength, FollowsThePlayersArmyLevelsAndTheCampaignsDifficulty) {
    // Two cases worked through: levels 5, 5, 1, 1 have a mean of 3, plus 1, plus about 1 for
    // difficulty 25, which gives 5; levels of 9 at difficulty 100 give 9 + 1 + 10 * 0.5 = 15.
    struct Case {
        Progress progress;
        int level;
    };
    // The mean army level, plus 1, plus half a level a band of 10 difficulty points (rounded).
    const Case cases[] = {{{{1, 1, 1, 1}, 0}, 2}, {{{3, 3, 3, 3}, 0}, 4}, {{{1, 1, 1, 1}, 40}, 4}, {{{5, 5, 1, 1}, 25}, 5}, {{{9, 9, 9, 9}, 100}, 15}};
    Harness h;
    SpawnEnemyBattle& opponent = emptyBattle(h, 0);
    // Fixed numbers replace the shipped ones, so tuning the game does not break the cases. The
    // spread is zero, which makes the level exact, and 150 and 50 are the percentages behind the
    // factors 1.5 and 0.5 below.
    opponent.strength = {1, 1, 10, 0.5f, 0, 150, 50, 0};
    content::TableLibrary& library = *h.engine().services().tables;
    for (const Case& c : cases) {
        setProgress(h, c.progress);
        // One battle serves every case, so FollowPlayer has to work out the level, health and
        // damage afresh and not add to the last ones.
        opponent.FollowPlayer();
        EXPECT_EQ(opponent.level, c.level);
        for (int type = 1; type <= 4; ++type) {
            const content::LevelTables& tables = library.tables(content::armyTables(type));
            // Each type reads its own tables at the opponent's level, then scales and rounds to
            // the nearest whole number, halves upwards: an armyHp of 101 would give 151.5, so 152.
            EXPECT_EQ(opponent.health[static_cast<size_t>(type - 1)], std::lround(tables.valueInt("armyHp", c.level) * 1.5)) << type;
            EXPECT_EQ(opponent.damage[static_cast<size_t>(type - 1)], std::lround(tables.valueInt("armyDamage", c.level) * 0.5)) << type;
        }
    }
}

TEST(OpponentStrength, ItsUnitsFightAtItsLevelAndTheLevelIsRolledWithinItsSpread) {
    Harness h;
    SpawnEnemyBattle& opponent = emptyBattle(h, 0);
    setProgress(h, {{6, 6, 6, 6}, 0});
    // Only the spread is replaced; the other strength numbers stay as shipped, which is why the
    // centre below is computed from them.
    opponent.strength.levelSpread = 2;
    std::set<int> levels;
    // With five levels possible, 200 rolls make it practically certain that each one turns up.
    for (int i = 0; i < 200; ++i) {
        opponent.FollowPlayer();
        levels.insert(opponent.level);
    }
    // Difficulty 0 adds nothing, so the centre is the army level 6 scaled and offset, then
    // rounded.
    int centre = static_cast<int>(std::lround(6 * opponent.strength.levelPerArmyLevel + opponent.strength.levelOffset));
    EXPECT_EQ(levels, (std::set<int>{centre - 2, centre - 1, centre, centre + 1, centre + 2}));
    // Sent after the last roll, so these two units must carry the health and damage of the level
    // rolled last.
    opponent.SpawnArmy(1);
    opponent.SpawnArmy(3);
    for (character::Unit* unit : h.scene().componentsOfType<character::Unit>()) {
        // The unit killed by emptyBattle may still be in the scene with the numbers of an earlier
        // level, so the dead are skipped.
        if (unit->object().layer() != character::kEnemyLayer || unit->health->isDead()) continue;
        // Any name but Tiger is taken for type 3. This holds only because types 1 and 3 are the
        // ones sent above.
        int type = unit->object().name() == "Tiger" ? 1 : 3;
        EXPECT_EQ(unit->health->currentHealth, opponent.health[static_cast<size_t>(type - 1)]) << unit->object().name();
        // The Tiger hurts by touch and the other unit by its shots, so the damage is read from a
        // different place for each.
        std::int32_t dealt = type == 1 ? unit->damage->damageCaused : unit->shotDamage;
        EXPECT_EQ(dealt, opponent.damage[static_cast<size_t>(type - 1)]) << unit->object().name();
    }
}

// Each band is tested at its first and last number, so a limit moved by one is caught: 40 is still
// AiEasy and 41 is already AiNormal. The lookup needs no running game.
TEST(RaidPresets, AreChosenByTheBandOfTheDifficulty) {
    // clang-format off
    const std::map<int, std::string_view> bands = {{1, "AiVeryEasy"}, {10, "AiVeryEasy"}, {11, "AiEasy"},     {40, "AiEasy"},
                                                   {41, "AiNormal"},  {70, "AiNormal"},   {71, "AiNormal2"},  {80, "AiNormal2"},
                                                   {81, "AiNormal3"}, {90, "AiNormal3"},  {91, "AiHard"},     {95, "AiHard"},
                                                   {96, "AiVeryHard"}, {99, "AiVeryHard"}};
    // clang-format on
    for (auto [complexity, name] : bands) EXPECT_EQ(AiSlots::presetFor(complexity).name, name) << complexity;
}

TEST(RaidPresets, DrawEveryWeaponNumberOfTheirRangeAndNoOther) {
    Harness h;
    enterScene(h, "Raid");
    for (const AiSlots::Preset& preset : AiSlots::presets()) {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            // A preset can be called by its own name, and the call gives every slot a new number.
            h.run("call AiSlots." + std::string(preset.name));
            for (AiActivation* slot : h.scene().componentsOfType<AiActivation>()) seen.insert(slot->id);
        }
        // Lowest, highest and count together prove the range has no gap: a range of 3 to 8 must
        // show exactly 6 different numbers.
        EXPECT_EQ(*seen.begin(), preset.lowestId) << preset.name;
        EXPECT_EQ(*seen.rbegin(), preset.highestId) << preset.name;
        EXPECT_EQ(static_cast<int>(seen.size()), preset.highestId - preset.lowestId + 1) << preset.name;
    }
}

TEST(RaidProgress, TheBaseGrowsWithTheArmyLevelsAndTheCampaignsDifficulty) {
    struct Case {
        // Only full bands of 10 count: difficulty 9 adds nothing, so levels of 3 give 10 + 2 * 5 =
        // 20, and 55 adds five bands, 10 + 10 + 15 = 35. The last case would reach 10 + 95 + 60 =
        // 165 and is held at 99.
        Progress progress;
        int complexity;
        std::string_view preset;
    };
    // 10, plus 5 an army level above 1, plus 3 a band of 10 difficulty points, at most 99.
    const Case cases[] = {{{{1, 1, 1, 1}, 0}, 10, "AiVeryEasy"}, {{{3, 3, 3, 3}, 9}, 20, "AiEasy"}, {{{3, 3, 3, 3}, 100}, 50, "AiNormal"}, {{{5, 5, 1, 1}, 55}, 35, "AiEasy"}, {{{20, 20, 20, 20}, 200}, 99, "AiVeryHard"}};
    Harness h;
    enterScene(h, "Raid");
    AiSlots& slots = h.component<AiSlots>();
    // Start, gain per army level, gain per band, size of a band, and a spread of 0 so that the
    // result is exact.
    slots.progress = {10, 5, 3, 10, 0};
    for (const Case& c : cases) {
        setProgress(h, c.progress);
        slots.FormulaComplexity();
        EXPECT_EQ(std::stoi(h.read("AiSlots.complexity")), c.complexity) << c.preset;
        EXPECT_EQ(AiSlots::presetFor(c.complexity).name, c.preset);
    }
}

TEST(RaidProgress, TheRollSpreadsAroundTheProgressAndStaysWithinOneTo99) {
    struct Case {
        // The spread is 10 to each side, cut at the limits: 95 would run from 85 to 105 and stops
        // at 99, 2 would run from -8 to 12 and starts at 1.
        float centre;
        int lowest, highest;
    };
    Harness h;
    enterScene(h, "Raid");
    AiSlots& slots = h.component<AiSlots>();
    for (Case c : {Case{30, 20, 40}, Case{95, 85, 99}, Case{2, 1, 12}}) {
        // Both gains are zero, so the player's progress cannot move the centre.
        slots.progress = {c.centre, 0, 0, 10, 10};
        std::set<int> seen;
        // The widest case has 21 possible values; 600 rolls leave next to no chance of missing
        // one.
        for (int i = 0; i < 600; ++i) {
            slots.FormulaComplexity();
            seen.insert(std::stoi(h.read("AiSlots.complexity")));
        }
        EXPECT_EQ(*seen.begin(), c.lowest) << c.centre;
        EXPECT_EQ(*seen.rbegin(), c.highest) << c.centre;
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1) << c.centre;
    }
}

TEST(RaidProgress, AStrongerPlayerMeetsStrongerDiceWithTheShippedNumbers) {
    // Each call plays in a game of its own and leaves the shipped progress numbers alone, since
    // those are what is being tested.
    auto meanWeapon = [](const Progress& progress) {
        Harness h;
        setProgress(h, progress);
        enterScene(h, "Raid");
        AiSlots& slots = h.component<AiSlots>();
        double sum = 0;
        int shown = 0;
        for (int i = 0; i < 200; ++i) {
            slots.FormulaComplexity();
            // An empty slot has a number below 0 and is left out; it would pull the mean down
            // without being a die.
            for (AiActivation* slot : h.scene().componentsOfType<AiActivation>())
                if (slot->id >= 0) sum += slot->id, ++shown;
        }
        // If no slot ever held a die, the divisor of 1 gives a mean of 0 instead of a division by
        // zero.
        return sum / std::max(shown, 1);
    };
    double early = meanWeapon({{1, 1, 1, 1}, 1}), later = meanWeapon({{8, 8, 8, 8}, 60});
    // The margin of 2 keeps the luck of the rolls from passing as growth.
    EXPECT_GT(later, early + 2) << early << " then " << later;
}

TEST(RaidSlots, ANumberOutsideTheListLeavesTheSlotEmpty) {
    Harness h;
    enterRaidWithSlots(h, {{0, 3}});
    AiActivation& slot = *h.scene().componentsOfType<AiActivation>().front();
    // Read after entering, so dice already counted at the start do not matter.
    std::string spawned = h.read("BattleResources.diceSpawn");
    // One below the first number, one past the last (the 40 weapons run from 0 to 39) and one far
    // outside.
    for (int id : {-1, 40, 1000}) {
        slot.id = id;
        slot.ActivateWeapon();
        EXPECT_EQ(h.read("BattleResources.diceSpawn"), spawned) << id;
    }
    // The last valid number shows its die and adds exactly one to the count.
    slot.id = 39;
    slot.ActivateWeapon();
    EXPECT_TRUE(slot.weapons[39]->activeSelf());
    EXPECT_EQ(std::stoi(h.read("BattleResources.diceSpawn")), std::stoi(spawned) + 1);
}

// Every slot carries a die of each weapon, as the raid dice tables describe it.
TEST(RaidSlots, HoldADieOfEveryWeaponAsItsTablesSay) {
    Harness h;
    enterScene(h, "Raid");
    const content::LevelTables& tables = h.engine().services().tables->tables(content::raidDiceTables);
    const auto slots = h.scene().componentsOfType<AiActivation>();
    ASSERT_FALSE(slots.empty());
    for (AiActivation* slot : slots) {
        // Stops the test on a wrong size, because the loop below indexes all 40.
        ASSERT_EQ(slot->weapons.size(), 40U) << slot->object().name();
        for (int weapon = 0; weapon < 40; ++weapon) {
            const engine::Object& die = *slot->weapons[static_cast<size_t>(weapon)];
            // Table rows count from 1 and weapons from 0, so weapon 0 is described by row 1.
            const int row = weapon + 1;
            EXPECT_EQ(die.name(), "Die" + std::to_string(weapon));
            // The picture follows the die level in the table, not the weapon number, so weapons of
            // the same level look alike.
            EXPECT_EQ(die.getComponent<engine::SpriteRenderer>()->picture, "die" + std::to_string(tables.valueInt("dieLevel", row)))
                << die.name();
            EXPECT_EQ(die.getComponent<character::Health>()->maximumHealth, tables.valueInt("health", row)) << die.name();
            // The gun sits on the die's only child; without a child, the front() below would be
            // undefined.
            ASSERT_EQ(die.children().size(), 1U) << die.name();
            const auto* gun = die.children().front()->getComponent<character::ProjectileWeapon>();
            ASSERT_NE(gun, nullptr) << die.name();
            EXPECT_EQ(gun->range, static_cast<float>(tables.value("range", row))) << die.name();
            // Shots per minute become seconds between shots: 30 a minute is one every 2 seconds.
            // Exact equality needs the division done in float, as here.
            EXPECT_EQ(gun->timeBetweenShots, 60.0f / static_cast<float>(tables.value("shotsPerMinute", row))) << die.name();
            EXPECT_EQ(gun->projectileTemplate, "RaidShot" + std::to_string(weapon)) << die.name();
        }
    }
}

TEST(OpponentIdentity, EveryNationCanBeDrawnWithANameOfItsOwnList) {
    Harness h;
    enterScene(h, "Battle");
    AiFlag& identity = h.component<AiFlag>();
    std::set<int> nations;
    // Each roll must keep three things in step: the nation's number, a name from that nation's
    // list and the one flag shown.
    for (int i = 0; i < 300; ++i) {
        identity.ActivateFlag();
        nations.insert(identity.flag);
        const auto& names = identity.namesOf(identity.flag);
        EXPECT_NE(std::find(names.begin(), names.end(), identity.textName->text), names.end()) << identity.textName->text;
        // Checks every flag, so one left on from the previous roll fails as well.
        for (int n = 0; n < AiFlag::kNations; ++n)
            EXPECT_EQ(identity.flags[static_cast<size_t>(n)]->activeSelf(), n == identity.flag);
    }
    EXPECT_EQ(nations, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace dw::test

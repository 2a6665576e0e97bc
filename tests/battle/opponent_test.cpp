// The computer opponent: its army in a battle, the raid base's presets and slots, its identity.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FightPlay.h"
#include "battle/AiFlag.h"
#include "battle/AiSlots.h"
#include "battle/UnitCosts.h"
#include "platform/character/Layers.h"
#include "platform/engine/Widgets.h"

namespace dw::test {
namespace {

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
        EXPECT_TRUE(left == 15 || left == 10 || left == 5 || left == 0) << "seed " << seed << " left " << left;
    }
}

TEST(Opponent, ADrawItCannotAffordIsLostWhileItsEnergyGrowsInRealTime) {
    Harness h;
    enterScene(h, "Battle");
    int before = foeUnits(h);
    h.run("set SpawnEnemyBattle.energyEnemy 12\n"
          "call SpawnEnemyBattle.SpawnArmy2\ncall SpawnEnemyBattle.SpawnArmy3\ncall SpawnEnemyBattle.SpawnArmy4\n"
          "expect SpawnEnemyBattle.energyEnemy 12");
    EXPECT_EQ(foeUnits(h), before);
    h.run("call SpawnEnemyBattle.SpawnArmy1\nexpect SpawnEnemyBattle.energyEnemy 2");
    EXPECT_EQ(foeUnits(h), before + 1);
    // Stopped game, the opponent's clock goes on; its next draws find too little to buy.
    h.run("set SpawnEnemyBattle.energyEnemy 0\nset timescale 0\nwait 3.05\nexpect SpawnEnemyBattle.energyEnemy 3");
}

TEST(Opponent, DrawsEveryTypeEveryTwoSeconds) {
    Harness h;
    enterScene(h, "Battle");
    std::set<std::string> bought;
    for (int draw = 0; draw < 40; ++draw) {
        h.run("set SpawnEnemyBattle.energyEnemy 1000");
        h.wait(2);
        for (auto& o : h.scene().objects())
            if (o->layer() == character::kEnemyLayer && o->findComponent("Unit")) bought.insert(o->name());
    }
    EXPECT_EQ(bought, (std::set<std::string>{"Tiger", "Serenity", "Falcon", "Prometheus"}));
}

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
            h.run("call AiSlots." + std::string(preset.name));
            for (AiActivation* slot : h.scene().componentsOfType<AiActivation>()) seen.insert(slot->id);
        }
        EXPECT_EQ(*seen.begin(), preset.lowestId) << preset.name;
        EXPECT_EQ(*seen.rbegin(), preset.highestId) << preset.name;
        EXPECT_EQ(static_cast<int>(seen.size()), preset.highestId - preset.lowestId + 1) << preset.name;
    }
}

TEST(RaidPresets, TheDifficultyIsRolledFromOneTo99) {
    Harness h;
    enterScene(h, "Raid");
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        h.run("call AiSlots.FormulaComplexity");
        seen.insert(std::stoi(h.read("AiSlots.complexity")));
    }
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 99);
    EXPECT_EQ(seen.size(), 99u);
}

TEST(RaidSlots, ANumberOutsideTheListLeavesTheSlotEmpty) {
    Harness h;
    enterRaidWithSlots(h, {{0, 3}});
    AiActivation& slot = *h.scene().componentsOfType<AiActivation>().front();
    std::string spawned = h.read("BattleResources.diceSpawn");
    for (int id : {-1, 40, 1000}) {
        slot.id = id;
        slot.ActivateWeapon();
        EXPECT_EQ(h.read("BattleResources.diceSpawn"), spawned) << id;
    }
    slot.id = 39;
    slot.ActivateWeapon();
    EXPECT_TRUE(slot.weapons[39]->activeSelf());
    EXPECT_EQ(std::stoi(h.read("BattleResources.diceSpawn")), std::stoi(spawned) + 1);
}

TEST(OpponentIdentity, EveryNationCanBeDrawnWithANameOfItsOwnList) {
    Harness h;
    enterScene(h, "Battle");
    AiFlag& identity = h.component<AiFlag>();
    std::set<int> nations;
    for (int i = 0; i < 300; ++i) {
        identity.ActivateFlag();
        nations.insert(identity.flag);
        const auto& names = identity.namesOf(identity.flag);
        EXPECT_NE(std::find(names.begin(), names.end(), identity.textName->text), names.end()) << identity.textName->text;
        for (int n = 0; n < AiFlag::kNations; ++n)
            EXPECT_EQ(identity.flags[static_cast<size_t>(n)]->activeSelf(), n == identity.flag);
    }
    EXPECT_EQ(nations, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace dw::test

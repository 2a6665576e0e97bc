// Whole fights, fought to their end by the units alone: the player only buys.
#include <gtest/gtest.h>

#include <vector>

#include "FightPlay.h"
#include "battle/AiSlots.h"
#include "battle/UnitCosts.h"

namespace dw::test {
namespace {

/// Buys a unit of `type` (0: none) every `every` seconds until a result window stops the game, at
/// most `limit` seconds; returns the seconds it took.
double fightOn(Harness& h, const std::string& buyer, int type, double every, double limit) {
    double elapsed = 0;
    while (elapsed < limit && h.read("timescale") == "1") {
        if (type > 0) h.run("call " + buyer + ".SpawnArmy" + std::to_string(type));
        h.wait(every);
        elapsed += every;
    }
    return elapsed;
}

TEST(WholeBattle, AnArmyThatNeverComesLosesItsBaseToTheOpponentsUnits) {
    Harness h;
    enterScene(h, "Battle");
    double took = fightOn(h, "SpawnArmyBattle", 0, 1, 300);
    EXPECT_LT(took, 300);
    EXPECT_EQ(h.read("PvpWinLose[PlayerBase].winLoseWindow"), "true");
    EXPECT_EQ(h.read("PvpWinLose[OpponentBase].winLoseWindow"), "false");
}

TEST(WholeBattle, AnUpgradedArmyTakesTheOpponentsBase) {
    Harness h;
    h.run("set UpgradeArmy.army4Hp 3000\nset UpgradeArmy.army4Damage 120");
    enterScene(h, "Battle");
    double took = fightOn(h, "SpawnArmyBattle", 4, 1, 300);
    EXPECT_LT(took, 300);
    EXPECT_EQ(h.read("PvpWinLose[OpponentBase].winLoseWindow"), "true");
    EXPECT_EQ(h.read("PvpWinLose[PlayerBase].winLoseWindow"), "false");
}

TEST(WholeRaid, AnUpgradedArmyDestroysEveryDieOfAnEasyBase) {
    Harness h;
    h.run("set UpgradeArmy.army1Hp 2000\nset UpgradeArmy.army1Damage 150");
    enterScene(h, "Raid");
    h.run("call AiSlots.AiVeryEasy");
    double took = fightOn(h, "SpawnArmy", 1, 1, 300);
    EXPECT_LT(took, 300);
    EXPECT_EQ(h.read("BattleResources.winWindow"), "true");
    EXPECT_EQ(h.read("BattleResources.diceSpawn"), h.read("BattleResources.diceDeath"));
}

/// Buys the units of `mix` in turn, from `next` on, while the raid's energy covers the next one.
void buyInTurn(Harness& h, const std::vector<int>& mix, size_t& next) {
    for (int type = mix[next % mix.size()]; std::stoi(h.read("BattleResources.energyBattle")) >= battle::costOf(battle::kRaidCosts, type);
         type = mix[++next % mix.size()])
        h.run("call SpawnArmy.SpawnArmy" + std::to_string(type));
}

TEST(WholeRaid, AMixOfLightUnitsWinsTheFirstRaidsOfANewPlayer) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Harness::Options options;
        options.seed = seed;
        Harness h(options);  // army level 1, no level cleared: the base rolls its easiest preset
        enterScene(h, "Raid");
        ASSERT_EQ(AiSlots::presetFor(std::stoi(h.read("AiSlots.complexity"))).name, "AiVeryEasy") << "seed " << seed;
        // A Serenity to soak the dice's shots with Tigers behind it, as many as the energy buys.
        const std::vector<int> mix = {2, 1, 1, 1, 1};
        size_t next = 0;
        for (int second = 0; second < 300 && h.read("timescale") == "1"; ++second) {
            buyInTurn(h, mix, next);
            h.wait(1);
        }
        EXPECT_EQ(h.read("BattleResources.winWindow"), "true")
            << "seed " << seed << ": " << h.read("BattleResources.diceDeath") << " of " << h.read("BattleResources.diceSpawn") << " dice fell";
    }
}

TEST(WholeRaid, AnArmyThatSpendsAllItsEnergyAndFallsLosesTheRaid) {
    Harness h;
    h.run("set UpgradeArmy.army1Hp 30\nset UpgradeArmy.army1Damage 1");
    enterScene(h, "Raid");
    double took = fightOn(h, "SpawnArmy", 1, 0.5, 300);
    EXPECT_LT(took, 300);
    EXPECT_EQ(h.read("BattleResources.loseWindow"), "true");
    EXPECT_EQ(h.read("BattleResources.energyBattle"), "0");
    EXPECT_EQ(h.read("tag:Army"), "0");
}

}  // namespace
}  // namespace dw::test

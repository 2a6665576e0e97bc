// The raid arena: battle energy, the dice counters, the victory and defeat tests, the wall.
#include <gtest/gtest.h>

#include "FightPlay.h"
#include "battle/AiSlots.h"
#include "platform/character/Health.h"

namespace dw::test {
namespace {

/// The dice the raid base shows now.
std::vector<engine::Object*> diceShown(Harness& h) {
    // A slot holds a die for each weapon but shows at most the chosen one, hence the filter. The
    // pointers belong to the current scene, so gather them again after entering another.
    std::vector<engine::Object*> dice;
    for (AiActivation* slot : h.scene().componentsOfType<AiActivation>())
        for (engine::Object* die : slot->weapons)
            if (die->activeInHierarchy()) dice.push_back(die);
    return dice;
}

void killAll(const std::vector<engine::Object*>& objects) {
    // Goes through Kill, so each die is counted as destroyed and pays its energy as it would in
    // play.
    for (engine::Object* o : objects) o->getComponent<character::Health>()->Kill();
}

/// A raid whose base shows exactly one die (slot 0, weapon 0).
void enterRaidWithOneDie(Harness& h) {
    enterRaidWithSlots(h, {{0, 3}});
    if (diceShown(h).empty()) {  // the roll left the slot empty: show its first die as the slot would
        auto* slot = h.scene().componentsOfType<AiActivation>().front();
        // Set before the call, because ActivateWeapon shows the die this number names.
        slot->id = 0;
        slot->ActivateWeapon();
    }
}

TEST(RaidArena, StartsWithSixtyEnergyForOneHeavyUnitOrSixLightOnes) {
    Harness h;
    enterScene(h, "Raid");
    h.run("expect BattleResources.energyBattle 60\n"
          "call SpawnArmy.SpawnArmy4\nexpect BattleResources.energyBattle 0\nexpect tag:Army 1\n"
          "set BattleResources.energyBattle 60");
    // One call more than the energy covers: six Tigers at 10 use up the 60 and the seventh is
    // refused. With the Prometheus from before, that makes the 7 units expected below.
    for (int i = 0; i < 7; ++i) h.run("call SpawnArmy.SpawnArmy1");
    // Tests both sides of the limit: 39 does not buy type 3 and stays whole, while exactly 20 buys
    // type 2 and leaves 0.
    h.run("expect BattleResources.energyBattle 0\nexpect tag:Army 7\n"
          "set BattleResources.energyBattle 39\ncall SpawnArmy.SpawnArmy3\nexpect BattleResources.energyBattle 39\n"
          "set BattleResources.energyBattle 20\ncall SpawnArmy.SpawnArmy2\nexpect BattleResources.energyBattle 0");
}

TEST(RaidArena, EnergyDoesNotGrowWithTime) {
    Harness h;
    enterScene(h, "Raid");
    // 60 less the Tiger's 10 is 50, and it must still be 50 after two seconds.
    h.run("call SpawnArmy.SpawnArmy1\nwait 2\nexpect BattleResources.energyBattle 50");
}

TEST(RaidArena, EveryDieShownIsCountedAndEveryDieDestroyedPaysTen) {
    Harness h;
    // Read before entering, so the difference below holds only the dice this raid puts up.
    int before = std::stoi(h.read("BattleResources.diceSpawn"));
    enterScene(h, "Raid");
    auto dice = diceShown(h);
    EXPECT_EQ(std::stoi(h.read("BattleResources.diceSpawn")) - before, static_cast<int>(dice.size()));
    ASSERT_FALSE(dice.empty());
    dice.front()->getComponent<character::Health>()->Kill();
    // The 10 is added at once, 60 + 10 = 70, while the text catches up within the next second.
    EXPECT_EQ(h.read("BattleResources.energyBattle"), "70");
    EXPECT_EQ(h.read("BattleResources.energyBattleText"), "60");  // shown at the next refresh
    h.wait(1);
    EXPECT_EQ(h.read("BattleResources.energyBattleText"), "70");
}

TEST(RaidArena, ABaseWithNoDieIsWonAtTheFirstVictoryTest) {
    Harness h;
    enterRaidWithSlots(h, {});
    // 2.9 and then 3.05 seconds close in on a victory test at 3 seconds. With no die put up, there
    // is nothing left to destroy.
    h.wait(2.9);
    EXPECT_EQ(h.read("BattleResources.winWindow"), "false");
    h.wait(0.15);
    EXPECT_EQ(h.read("BattleResources.winWindow"), "true");
    EXPECT_EQ(h.read("BattleResources.winSound"), "1");
    EXPECT_EQ(h.read("timescale"), "0");
}

TEST(RaidArena, WithNoEnergyAndNoUnitLeftTheRaidIsLostThreeSecondsLater) {
    Harness h;
    enterRaidWithOneDie(h);
    // Exactly 10 energy buys the one Tiger and leaves 0, so its death meets both conditions of
    // defeat. The frame in between lets the unit enter play before it is killed.
    h.run("set BattleResources.energyBattle 10\ncall SpawnArmy.SpawnArmy1\nframes 1\nexpect tag:Army 1\ncall Health[Tiger].Kill\n"
          "wait 2.9\nexpect BattleResources.loseWindow false\n"
          "wait 0.15\nexpect BattleResources.loseWindow true\nexpect BattleResources.loseSound 1\nexpect timescale 0");
}

TEST(RaidArena, WithEnergyLeftALostUnitIsNoDefeat) {
    Harness h;
    enterRaidWithOneDie(h);
    // 20 less 10 leaves enough for another Tiger, so the raid goes on, and 3.5 seconds is well
    // past the time a defeat would show.
    h.run("set BattleResources.energyBattle 20\ncall SpawnArmy.SpawnArmy1\nframes 1\ncall Health[Tiger].Kill\n"
          "wait 3.5\nexpect BattleResources.loseWindow false\nexpect timescale 1");
}

TEST(RaidArena, TheLastDieFallingAsTheLastUnitDiesWinsTheRaid) {
    Harness h;
    enterRaidWithOneDie(h);
    h.run("set BattleResources.energyBattle 10\ncall SpawnArmy.SpawnArmy1\nframes 1\ncall Health[Tiger].Kill");
    killAll(diceShown(h));  // the die's +10 keeps the defeat test from passing
    // Long enough for the pending defeat test and a victory test to have both run.
    h.wait(3.5);
    EXPECT_EQ(h.read("BattleResources.loseWindow"), "false");
    EXPECT_EQ(h.read("BattleResources.winWindow"), "true");
}

// A raid has one result: once a window is shown, neither test opens the other.
TEST(RaidArena, ALostRaidIsNotWonAfterwardsNorAWonOneLost) {
    Harness lost;
    enterRaidWithOneDie(lost);
    // After the defeat, the one die is marked as destroyed and Win is called by hand: the victory
    // condition holds, yet its window must stay shut.
    lost.run("set BattleResources.energyBattle 10\ncall SpawnArmy.SpawnArmy1\nframes 1\ncall Health[Tiger].Kill\nwait 3.1\n"
             "expect BattleResources.loseWindow true\nset BattleResources.diceDeath 1\ncall BattleResources.Win\nframes 1");
    EXPECT_EQ(lost.read("BattleResources.winWindow"), "false");

    Harness won;
    enterRaidWithSlots(won, {});
    // The reverse case: no energy and no unit after a victory. The win stopped the game's time, so
    // it is set going again; otherwise the three seconds to the defeat test would not pass.
    won.run("wait 3.1\nexpect BattleResources.winWindow true\nset BattleResources.energyBattle 0\n"
            "call BattleResources.CheckDeathArmy\nset timescale 1\nwait 3.1");
    EXPECT_EQ(won.read("BattleResources.loseWindow"), "false");
}

TEST(RaidArena, TheSecondRaidOfARunIsWonByDestroyingItsOwnDice) {
    Harness h;
    enterScene(h, "Raid");
    ASSERT_FALSE(diceShown(h).empty());
    h.run("call AdsRaid.GoMainScene");  // the first raid left with its dice standing
    h.enterMainScene();
    enterScene(h, "Raid");
    auto dice = diceShown(h);
    ASSERT_FALSE(dice.empty());
    // The second raid must start with dice still to destroy. Dice left standing in the first raid
    // must not stay in the count either, or killing these could never make the two numbers equal.
    EXPECT_NE(h.read("BattleResources.diceSpawn"), h.read("BattleResources.diceDeath"));
    killAll(dice);
    h.wait(3.1);
    EXPECT_EQ(h.read("BattleResources.winWindow"), "true");
}

TEST(RaidArena, TheWallTakesOutUnitsOfEitherSideOnly) {
    Harness h;
    enterRaidWithSlots(h, {});
    h.run("call SpawnArmy.SpawnArmy2\nframes 1");
    engine::Object* unit = h.scene().find("Serenity");
    engine::Object* wall = h.scene().find("RaidWall");
    // Placed on the wall instead of walking there, so the test does not depend on speed or path.
    unit->setPosition(wall->position());
    h.frames(2);
    EXPECT_FALSE(unit->activeSelf());
    // Being inactive is not enough: its health must also record that it left play during the game.
    EXPECT_TRUE(unit->getComponent<character::Health>()->leftPlayInGame());
}

TEST(RaidArena, AUnitGoneOutOfPlayIsRemovedTwoSecondsLater) {
    Harness h;
    enterRaidWithOneDie(h);
    // The fallen Tiger stays in the scene as an object for a while; 1.9 and then 2.1 seconds close
    // in on its removal at 2.
    h.run("call SpawnArmy.SpawnArmy1\nframes 1\ncall Health[Tiger].Kill\nwait 1.9");
    EXPECT_NE(h.scene().find("Tiger"), nullptr);
    h.wait(0.2);
    EXPECT_EQ(h.scene().find("Tiger"), nullptr);
}

}  // namespace
}  // namespace dw::test

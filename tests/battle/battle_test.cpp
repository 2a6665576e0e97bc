// The battle arena: battle energy, the unit buttons, the end of a battle.
#include <gtest/gtest.h>

#include "FightPlay.h"
#include "battle/PvpWinLose.h"
#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/engine/Widgets.h"

namespace dw::test {
namespace {

// Every test gets a fixture object of its own, and with it a new Harness, so energy, units and the
// stopped time scale do not carry over from one test to the next.
class BattleArena : public ::testing::Test {
protected:
    void SetUp() override {
        enterScene(h, "Battle");
        // The opponent's routines run on their own; keep them from buying in these tests.
        h.scene().find("Opponent")->setActive(false);
    }
    /// The player's units of a type in play.
    int units(const char* type) {
        int n = 0;
        // Name, layer and active state must all match. A unit switched off, itself or through a
        // parent, is not counted, nor is an object of the same name on another layer.
        for (auto& o : h.scene().objects())
            if (o->name() == type && o->layer() == character::kArmyLayer && o->activeInHierarchy()) ++n;
        return n;
    }
    Harness h;
};

TEST_F(BattleArena, StartsWithTwentyFiveEnergyThatBuysOneHeavyUnitAndGrowsOneASecond) {
    // The heavy unit costs the whole 25, so the call for the first type finds 0 energy and must
    // neither buy nor push the figure below zero. Ten seconds at one a second then give 10.
    h.run("expect PvpBattle.energyBattle 25\n"
          "call SpawnArmyBattle.SpawnArmy4\n"
          "expect PvpBattle.energyBattle 0\n"
          "expect PvpBattle.energyBattleText 0\n"
          "call SpawnArmyBattle.SpawnArmy1\n"
          "expect PvpBattle.energyBattle 0\n"
          "wait 10\n"
          "expect PvpBattle.energyBattle 10\n"
          "expect PvpBattle.energyBattleText 10");
    EXPECT_EQ(units("Prometheus"), 1);
    EXPECT_EQ(units("Tiger"), 0);
}

TEST_F(BattleArena, EachTypeCostsItsBattlePrice) {
    // Only the first pair is spelled out: it fixes the element type that the other braces are
    // converted to.
    for (auto [type, cost] : {std::pair{1, 10}, {2, 15}, {3, 20}, {4, 25}}) {
        // Exactly the price must be enough and leave 0. One less, 9 for the first type, must leave
        // the energy as it was.
        h.run("set PvpBattle.energyBattle " + std::to_string(cost) + "\ncall SpawnArmyBattle.SpawnArmy" + std::to_string(type));
        EXPECT_EQ(h.read("PvpBattle.energyBattle"), "0") << "type " << type;
        h.run("set PvpBattle.energyBattle " + std::to_string(cost - 1) + "\ncall SpawnArmyBattle.SpawnArmy" + std::to_string(type));
        EXPECT_EQ(h.read("PvpBattle.energyBattle"), std::to_string(cost - 1)) << "type " << type;
    }
    // Eight calls were made, two for each type, and the four that were one short must have
    // produced no unit.
    EXPECT_EQ(units("Tiger") + units("Serenity") + units("Falcon") + units("Prometheus"), 4);
}

TEST_F(BattleArena, UnitButtonsAreGreyedWhileTheirPriceIsNotCovered) {
    // With 15 energy the prices 10 and 15 are covered, the second one exactly, while 20 and 25 are
    // not. The frame gives the buttons time to follow the new figure.
    h.run("set PvpBattle.energyBattle 15\nframes 1");
    auto interactable = [&](int type) {
        return h.scene().find("UnitButton" + std::to_string(type))->getComponent<engine::Button>()->interactable;
    };
    EXPECT_TRUE(interactable(1));
    EXPECT_TRUE(interactable(2));
    EXPECT_FALSE(interactable(3));
    EXPECT_FALSE(interactable(4));
}

TEST_F(BattleArena, ANegativeEnergyIsShownOnceAndThenMended) {
    // The label is written before the figure is mended, so one refresh leaves -5 on the label and
    // 0 in the energy.
    h.run("set PvpBattle.energyBattle -5\ncall PvpBattle.RefreshResources\n"
          "expect PvpBattle.energyBattleText -5\nexpect PvpBattle.energyBattle 0");
}

TEST_F(BattleArena, TheOpponentsBaseFallingShowsVictoryAndStopsTheGameAndTheEnergy) {
    // The energy is set only after the stop, so the 3 still there after five seconds shows that
    // its growth depends on game time, which stands still at time scale 0.
    h.run("call Health[OpponentBase].Kill\n"
          "expect PvpWinLose[OpponentBase].winLoseWindow true\n"
          "expect PvpWinLose[OpponentBase].winLoseSound 1\n"
          "expect PvpWinLose[PlayerBase].winLoseWindow false\n"
          "expect timescale 0\n"
          "set PvpBattle.energyBattle 3\n"
          "wait 5\n"
          "expect PvpBattle.energyBattle 3");
}

TEST_F(BattleArena, ThePlayersBaseFallingShowsDefeat) {
    // The base falls here through damage far above its health instead of Kill, so an ordinary hit
    // is shown to lead to the result too.
    h.run("call Health[PlayerBase].Damage 100000\n"
          "expect PvpWinLose[PlayerBase].winLoseWindow true\n"
          "expect PvpWinLose[PlayerBase].winLoseSound 1\n"
          "expect PvpWinLose[OpponentBase].winLoseWindow false\n"
          "expect timescale 0");
}

/// The sounds the player hears, in order.
struct HeardSounds : engine::AudioSink {
    std::vector<std::string> heard;
    // The view is copied into a string of its own, so the list stays valid whatever happens to the
    // caller's text.
    void play(std::string_view clip) override { heard.emplace_back(clip); }
};

// Both bases falling in one frame is a draw, the attacker's defeat: one window and one sound,
// whichever base fell first, and the victory's claims pay nothing for it.
TEST(BattleDraw, BothBasesFallingInOneFrameIsADefeatWithOneWindow) {
    for (const char* falls : {"call Health[OpponentBase].Kill\ncall Health[PlayerBase].Kill",
                              "call Health[PlayerBase].Kill\ncall Health[OpponentBase].Kill"}) {
        SCOPED_TRACE(falls);
        // Declared before the harness, which is given a pointer to it, so that it is destroyed
        // after the harness.
        HeardSounds sounds;
        Harness::Options options;
        options.audio = &sounds;
        Harness fight(options);
        fight.run("set ResourcesController.gem 50");  // saved as the main scene is left
        enterScene(fight, "Battle");
        fight.scene().find("Opponent")->setActive(false);
        // Drops what was played while entering the fight, so the list compared below holds just
        // the sounds of the two falls.
        sounds.heard.clear();
        // Both falls are called before the script asks for a frame, which puts them in the same
        // one.
        fight.run(std::string(falls) + "\nframes 1");
        EXPECT_EQ(sounds.heard, std::vector<std::string>{"lose"});
        // The three victory claims must leave the scene, the 50 gems and the unwritten Winning
        // count alone. The defeat's claim then still works: it records one loss and leaves for the
        // Loader.
        fight.run(std::string() +
                  "\nexpect PvpWinLose[PlayerBase].winLoseWindow true\n"
                  "expect PvpWinLose[OpponentBase].winLoseWindow false\n"
                  "expect timescale 0\n"
                  "call AdsRaid.WinClaimX3\ncall AdsRaid.WinClaim\ncall AdsRaid.WinVideoComplete true\nframes 1\n"
                  "expect scene Battle\nexpect store:Gem 50\nexpect store:Winning missing\n"
                  "call AdsRaid.LoseClaim\nframes 1\nexpect store:Losing 1\nexpect scene Loader");
    }
}

TEST_F(BattleArena, ABaseFallingAFrameAfterTheResultChangesNothing) {
    // The frame between the two falls is what separates this from the draw above: the victory is
    // already settled, so the second fall opens no window.
    h.run("call Health[OpponentBase].Kill\nframes 1\ncall Health[PlayerBase].Kill\n"
          "expect PvpWinLose[OpponentBase].winLoseWindow true\nexpect PvpWinLose[PlayerBase].winLoseWindow false");
}

TEST_F(BattleArena, LeavingTheBattlePlaysNoResultAndKeepsTheGameRunning) {
    // Tearing the scene down disables both bases: that is no fall in the fight, and the
    // game must not arrive in the main scene stopped.
    h.run("call AdsRaid.GoMainScene\nframes 1\nexpect scene Loader\nexpect timescale 1");
}

TEST_F(BattleArena, ABaseWithoutItsWindowOrSoundShowsNothing) {
    // Taking away the sound alone is enough to suppress the whole result: the window stays closed
    // and the time scale stays at 1.
    h.scene().find("OpponentBase")->getComponent<PvpWinLose>()->winLoseSound = nullptr;
    h.run("call Health[OpponentBase].Kill\nexpect timescale 1\nexpect PvpWinLose[OpponentBase].winLoseWindow false");
}

}  // namespace
}  // namespace dw::test

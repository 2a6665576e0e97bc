// The hint for a player stuck at a level: three defeats in a row bring it, a level won ends
// the streak, it shows once a streak, after the defeat window and the tutorial, and it names
// the screen that would help.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace dw::test {
namespace {

class StuckHintTest : public ::testing::Test {
protected:
    void defeat() { h.run("call WallDestroy.LevelFailed\nframes 1\ncall WallDestroy.CloseFailed\nframes 2"); }
    void win() { h.run("set LevelManager.levelFailed false\ncall LevelManager.OpenPopUpLevelUp\nframes 1\ncall LevelManager.GetRewardLevel\nframes 2"); }
    /// Plays "L" (a defeat), "W" (a level won) and "C" (the hint closed) in turn.
    void play(std::string_view moves) {
        for (char move : moves) {
            if (move == 'L') defeat();
            else if (move == 'W') win();
            else h.run("press StuckHintClose\nframes 1");
        }
    }
    bool hinted() { return h.read("StuckHint.shown") == "true"; }

    Harness h;
};

TEST_F(StuckHintTest, ComesAfterThreeDefeatsInARowOncePerStreak) {
    struct Case {
        const char* moves;
        bool hinted;
    };
    for (Case c : {Case{"LL", false}, Case{"LLL", true}, Case{"LLWLL", false}, Case{"LLWLLL", true}, Case{"LLLCL", false},
                   Case{"LLLCLL", false}, Case{"LLLCWLLL", true}}) {
        SCOPED_TRACE(c.moves);
        h.run("set LevelManager.defeatsInARow 0\nset LevelManager.stuckHintShown false");
        play(c.moves);
        EXPECT_EQ(hinted(), c.hinted);
        if (hinted()) play("C");
    }
}

TEST_F(StuckHintTest, WaitsForTheDefeatWindowToClose) {
    defeat();
    defeat();
    h.run("call WallDestroy.LevelFailed\nframes 3");
    EXPECT_FALSE(hinted()) << "the hint came over the defeat window";
    h.run("call WallDestroy.CloseFailed\nframes 2\nexpect timescale 0");
    EXPECT_TRUE(hinted());
    h.run("press StuckHintClose\nframes 1\nexpect timescale 1");
}

TEST_F(StuckHintTest, AStreakAndItsHintAreKeptAcrossARestart) {
    play("LL");
    h.restart();
    h.run("expect LevelManager.defeatsInARow 2");
    play("L");
    EXPECT_TRUE(hinted());
    play("C");
    h.restart();
    h.frames(2);
    EXPECT_FALSE(hinted()) << "the streak's hint came again after a restart";
}

TEST_F(StuckHintTest, WaitsForATutorialStepThatIsDue) {
    // The tutorial's upgrade lesson is at hand: an upgrade can be bought.
    h.run("set UpgradeTower.currentDamageCard 500\nset ResourcesController.gem 5000\nset Tutorial.tutorial 3");
    play("LL");
    h.run("call WallDestroy.LevelFailed\nframes 1\ncall WallDestroy.CloseFailed\nframes 3");
    EXPECT_FALSE(hinted()) << "the hint and the tutorial step fought for the screen";
    h.run("call Tutorial.Step3end\nframes 2");
    EXPECT_TRUE(hinted());
}

// What helps: an upgrade ready in the Tower, else one of the army, else cards from the Shop;
// the button named pulses until its screen is opened.
TEST_F(StuckHintTest, NamesTheScreenThatHelps) {
    struct Case {
        const char* setUp;
        const char* help;
        const char* opener;
        const char* line;
    };
    for (Case c : {Case{"set UpgradeTower.currentDamageCard 500\nset ResourcesController.gem 5000", "tower", "TowerButton", "Upgrade your dice"},
                   Case{"set UpgradeArmy.currentArmy1Card 500\nset ResourcesController.gem 5000", "army", "ArmyButton", "Upgrade your army"},
                   Case{"set ResourcesController.gem 0", "shop", "ShopButton", "Your cards are short"}}) {
        SCOPED_TRACE(c.help);
        Harness fresh;
        fresh.run(c.setUp);
        for (int n = 0; n < 3; ++n) fresh.run("call WallDestroy.LevelFailed\nframes 1\ncall WallDestroy.CloseFailed\nframes 2");
        ASSERT_EQ(fresh.read("StuckHint.shown"), "true");
        EXPECT_EQ(fresh.read("StuckHint.help"), c.help);
        EXPECT_EQ(fresh.read("StuckHint.lineText").rfind(c.line, 0), 0u) << fresh.read("StuckHint.lineText");
        fresh.run("press StuckHintClose\nframes 2\nexpect StuckHint.pulsing true");
        fresh.run(std::string("press ") + c.opener + "\nframes 2\nexpect StuckHint.pulsing false");
    }
}

}  // namespace
}  // namespace dw::test

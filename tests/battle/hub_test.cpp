// The battle hub: energy and the record, the way into a fight, the countdown.
#include <gtest/gtest.h>

#include <set>

#include "battle/PvPManager.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

TEST(BattleHub, ANewGameShowsAHundredEnergyNoFightsAndNoPercent) {
    Harness h(Harness::withTimeServer());
    h.run("expect PvPManager.energy 100\n"
          "expect PvPManager.energyText 100\n"
          "expect PvPManager.winningText 0\n"
          "expect PvPManager.losingText 0\n"
          "expect PvPManager.winPercentText 0%");
}

// Every way the energy changes shows at once on the hub and in the top bar, where a new
// game shows 100 too.
TEST(BattleHub, TheEnergyLabelsFollowTheEnergy) {
    // One way of changing the energy: a name for the failure trace and the console lines that
    // cause it.
    struct Change {
        const char* how;
        const char* script;
    };
    for (Change c : {Change{"the gift", "call PvPManager.Energy100"},
                     Change{"the daily prize", "set IncomeOffline.realTime 2020-07-13-10-00-00\nset IncomeOffline.errorRT false\n"
                                               "call RewardDaily.Open\ncall DailyPrizePanel.Claim"},
                     Change{"an entry", "call PvPManager.BattleLoading\nwait 0.5"}}) {
        SCOPED_TRACE(c.how);
        Harness h(Harness::withTimeServer());
        // The top bar's label is checked before the hub is opened, since it has to be right
        // without the hub.
        h.run("frames 2\nexpect PvPManager.energyTopText 100\ncall PopUpOpen[BattleHubButton].OpenMenu");
        h.run(std::string(c.script) + "\nframes 1");
        const std::string energy = h.read("PvPManager.energy");
        // Guards the two checks below: if the script had changed nothing, both labels would still
        // agree at 100 and the test would prove nothing. The gift makes 200 and an entry makes 90.
        EXPECT_NE(energy, "100");
        EXPECT_EQ(h.read("PvPManager.energyText"), energy);
        EXPECT_EQ(h.read("PvPManager.energyTopText"), energy);
    }
}

// A label written over (here by the console) shows its figure again the next frame, whether
// the words written are as long as the figure's or not.
TEST(BattleHub, ALabelWrittenOverShowsItsFigureAgain) {
    // The figures are "100" and "0%". "101" is as long as the first and "0!" as long as the
    // second, so a check by length alone would miss them; "7" and "1000" differ in length from
    // both.
    for (const char* words : {"7", "101", "0!", "1000"}) {
        SCOPED_TRACE(words);
        Harness h(Harness::withTimeServer());
        h.run(std::string("frames 1\nset PvPManager.energyText ") + words + "\nset PvPManager.winPercentText " + words +
              "\nframes 1\nexpect PvPManager.energyText 100\nexpect PvPManager.winPercentText 0%");
    }
}

struct Record {
    int wins, losses;
    const char* shown;
};
// Carries only the parameter; the harness is built in the test body.
class WinPercent : public ::testing::TestWithParam<Record> {};

TEST_P(WinPercent, IsTheTruncatedShareOfWins) {
    Harness h(Harness::withTimeServer());
    // The record goes into the store and the game is restarted, so the percentage comes from the
    // saved counts as it would for a returning player.
    h.run("set store:Winning " + std::to_string(GetParam().wins) + "\nset store:Losing " + std::to_string(GetParam().losses));
    h.restart();
    EXPECT_EQ(h.read("PvPManager.winPercentText"), GetParam().shown);
}
// Two wins in three are 66.67 percent, which must show as 66 where rounding would give 67. The
// names are built from letters and digits only, as GoogleTest requires, for example
// "2Wins1Losses".
INSTANTIATE_TEST_SUITE_P(Records, WinPercent,
                         ::testing::Values(Record{2, 1, "66%"}, Record{1, 2, "33%"}, Record{0, 5, "0%"}, Record{3, 0, "100%"}),
                         [](const auto& c) { return std::to_string(c.param.wins) + "Wins" + std::to_string(c.param.losses) + "Losses"; });

TEST(BattleHub, AnEditedRecordSummingToNothingKeepsTheLastShare) {
    Harness h(Harness::withTimeServer());
    // The first refresh shows 2 of 3 as 66%. Then 1 and -1 add up to 0, which cannot be divided
    // by, so the second refresh must leave the label as it was.
    h.run("set PvPManager.winning 2\nset PvPManager.losing 1\ncall PvPManager.RefreshText\n"
          "set PvPManager.winning 1\nset PvPManager.losing -1\ncall PvPManager.RefreshText\n"
          "expect PvPManager.winPercentText 66%");
}

// Ten is exactly the price of an entry, so the check must accept equality and the balance ends at
// 0. The half second lets the connection test finish, after which the countdown is open.
TEST(BattleHub, TenEnergyEntersAFightAndLeavesNone) {
    Harness h(Harness::withTimeServer());
    h.run("set PvPManager.energy 10\n"
          "call PvPManager.BattleLoading\n"
          "wait 0.5\n"
          "expect store:Energy 0\n"
          "expect PvPManager.loadingBattle true\n"
          "expect PvPManager.notEnergy false\n"
          // The labels follow the energy at once.
          "expect PvPManager.energyText 0\n"
          "expect PvPManager.energyTopText 0");
}

TEST(BattleHub, NineEnergyShowsTheNoticeAndTestsNothing) {
    Harness h(Harness::withTimeServer());
    // One short of the price, the press is refused before a connection test begins: testPending is
    // already false right after the call, and the two frames show that nothing follows later.
    h.run("set PvPManager.energy 9\n"
          "call PvPManager.RaidLoading\n"
          "expect PvPManager.testPending false\n"
          "expect PvPManager.notEnergy true\n"
          "frames 2\n"
          "expect PvPManager.energy 9\n"
          "expect PvPManager.loadingRaid false\n"
          "call PvPManager.CloseNotEnergy\n"
          "expect PvPManager.notEnergy false");
}

TEST(BattleHub, ASecondPressWhileEnteringSpendsNothingMore) {
    Harness h(Harness::withTimeServer());
    // The 15 would pass the price check for each press taken alone but cannot pay twice. One entry
    // leaves 5, whereas a second one let through before the payment would bring it to -5.
    h.run("set PvPManager.energy 15\n"
          "call PvPManager.BattleLoading\n"
          "call PvPManager.BattleLoading\n"
          "call PvPManager.RaidLoading\n"
          "wait 0.5\n"
          "expect PvPManager.energy 5\n"
          "expect PvPManager.loadingRaid false\n"
          // While the countdown runs, another press is ignored too.
          "call PvPManager.RaidLoading\n"
          "wait 0.5\n"
          "expect PvPManager.energy 5\n"
          "expect PvPManager.loadingRaid false");
}

// The parameter is the word given to the console's server command.
class FailedConnection : public ::testing::TestWithParam<const char*> {};

// The energy is spent only after the connection test succeeds, so a failure costs nothing. It must
// also clear testPending, or the retry would be ignored as a press during a running test. The
// retry then takes 100 down to 90.
TEST_P(FailedConnection, ShowsTheNoticeSpendsNothingAndLetsThePlayerTryAgain) {
    Harness h(Harness::withTimeServer());
    h.run(std::string("server ") + GetParam() + "\n"
                                                "call PvPManager.BattleLoading\n"
                                                "wait 0.5\n"
                                                "expect PvPManager.testPending false\n"
                                                "expect PvPManager.errorNetwork true\n"
                                                "expect PvPManager.loadingBattle false\n"
                                                "expect PvPManager.energy 100\n"
                                                "expect store:Energy missing\n"  // nothing spent, nothing written
                                                "call PvPManager.CloseErrorNetwork\n"
                                                "expect PvPManager.errorNetwork false\n"
                                                "server ok\n"
                                                "call PvPManager.BattleLoading\n"
                                                "wait 0.5\n"
                                                "expect PvPManager.loadingBattle true\n"
                                                "expect store:Energy 90");
}
INSTANTIATE_TEST_SUITE_P(Server, FailedConnection, ::testing::Values("fail", "down"));

TEST(BattleHub, PressesWhileTheTestIsPendingAreIgnored) {
    Harness h(Harness::withTimeServer());
    // The slowed server keeps the test open long enough to press again, and the wait of 1.5
    // seconds outlasts the delay. Of 19 energy one entry is paid, leaving 9, and the first press
    // decides which fight is loaded.
    h.run("set PvPManager.energy 19\nserver slow 1\n"
          "call PvPManager.BattleLoading\nframes 5\nexpect PvPManager.testPending true\n"
          "call PvPManager.BattleLoading\ncall PvPManager.RaidLoading\n"
          "wait 1.5\nexpect PvPManager.testPending false\n"
          "expect PvPManager.energy 9\nexpect PvPManager.loadingBattle true\nexpect PvPManager.loadingRaid false");
}

TEST(BattleHub, EnergyHasNoCap) {
    Harness h(Harness::withTimeServer());
    // The gift adds its full 100 to the 95, and the store holds the new sum straight away.
    h.run("set PvPManager.energy 95\ncall PvPManager.Energy100\nexpect PvPManager.energy 195\nexpect store:Energy 195");
}

class HubCountdown : public ::testing::TestWithParam<int> {};

TEST_P(HubCountdown, ShowsTenDownToSecAndStartsTheLoadAsSecIsShownWhileTheGameIsStopped) {
    Harness h(Harness::withTimeServer());
    const int sec = GetParam();
    // The short wait lets the connection test pass and the countdown open. Only then is sec set,
    // replacing the random draw, and the game stopped, so the ticks that follow can only come from
    // real time.
    h.run("call PvPManager.RaidLoading\nwait 0.05\nexpect PvPManager.loadingRaid true\nset timescale 0\nset LoadingTimer.sec " + std::to_string(sec));
    EXPECT_EQ(h.read("LoadingTimer.timerText"), "10");
    // Runs down to the number just above sec: for 8 it checks only 9, for 3 it checks 9 to 4.
    for (int shown = 9; shown > sec; --shown) {
        h.wait(1);
        EXPECT_EQ(h.read("LoadingTimer.timerText"), std::to_string(shown)) << "after " << 10 - shown << " s";
    }
    // The two waits bracket the tick. With sec at 8, the label still reads 9 after 1.9 seconds,
    // and at 2.1 seconds the 8 is due and the load has begun.
    h.wait(0.9);  // just before sec is shown
    EXPECT_EQ(h.read("LoadingTimer.timerText"), std::to_string(sec + 1));
    EXPECT_EQ(h.read("timescale"), "0");
    h.wait(0.2);  // just after: the load has started, and set the time scale to 1
    EXPECT_EQ(h.read("timescale"), "1");
    h.frames(2);
    EXPECT_EQ(h.read("scene"), "Raid");
}
// The two ends of the range that sec is drawn from.
INSTANTIATE_TEST_SUITE_P(Secs, HubCountdown, ::testing::Values(8, 3), [](const auto& c) { return "Sec" + std::to_string(c.param); });

// What differs between the two fights: the PvPManager method that enters, the scene reached, and
// the energy with its label.
struct FightEntry {
    const char* loading;
    const char* scene;
    const char* energy;  // the fight's own energy, shown each second of the fight's game time
    const char* shown;
};
class FightAfterALevelEnd : public ::testing::TestWithParam<FightEntry> {};

// The countdown restarts the game a frame before the fight scene loads; a level ending in
// that frame stops it again. The fight must still run, or it could never end.
TEST_P(FightAfterALevelEnd, StartsWithTheGameRunning) {
    Harness h(Harness::withTimeServer());
    const FightEntry& fight = GetParam();
    // Sec is set on both countdowns so that one script serves either fight, and 8 gives the
    // shortest wait. With the game stopped, the time scale turning to 1 marks the start of the
    // load.
    h.run(std::string("call PvPManager.") + fight.loading + "\nwait 0.05\nset timescale 0\nset LoadingTimer.sec 8\nset LoadingBattle.sec 8");
    // Steps one frame at a time to stop in the very frame between the restart and the scene
    // change; a longer wait would run past it. The limit of 300 frames turns a countdown that
    // never finishes into a failed check instead of an endless loop.
    for (int frame = 0; frame < 300 && h.read("timescale") != "1"; ++frame) h.frames(1);
    ASSERT_EQ(h.read("timescale"), "1") << "the countdown never started the load";
    // The level's end really stops the game here, which is checked before the two frames that
    // bring in the fight.
    h.run("call LevelManager.OpenPopUpLevelUp\nexpect timescale 0\nframes 2");
    ASSERT_EQ(h.read("scene"), fight.scene);
    EXPECT_EQ(h.read("timescale"), "1");
    const std::string before = h.read(fight.shown);
    // The new energy reaches the label only when a second of game time has passed, and 1.2 seconds
    // leave room for that. A label still at its old text means the clock is not running.
    h.run(std::string("set ") + fight.energy + " 70\nwait 1.2");
    EXPECT_NE(h.read(fight.shown), before) << "the fight's game time stands still";
}
INSTANTIATE_TEST_SUITE_P(Fights, FightAfterALevelEnd,
                         ::testing::Values(FightEntry{"BattleLoading", "Battle", "PvpBattle.energyBattle", "PvpBattle.energyBattleText"},
                                           FightEntry{"RaidLoading", "Raid", "BattleResources.energyBattle", "BattleResources.energyBattleText"}),
                         [](const auto& c) { return std::string(c.param.scene); });

TEST(BattleHub, TheCountdownDoesNotLoadBeforeSecIsShown) {
    Harness h(Harness::withTimeServer());
    // Starting from 10, the number 3 is due after seven seconds. After about 6.5 the label must
    // read 4, with the main scene still there and the game still stopped.
    h.run("call PvPManager.BattleLoading\nwait 0.05\nexpect PvPManager.loadingBattle true\nset LoadingBattle.sec 3\nset timescale 0\nwait 6.5\n"
          "expect scene MainScene\nexpect timescale 0\nexpect LoadingBattle.timerText 4");
}

TEST(BattleHub, SecIsDrawnFromThreeToEight) {
    Harness h(Harness::withTimeServer());
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // Switching the countdown off and on again makes it draw a new sec, without paying for an
        // entry each time.
        h.scene().find("LoadingBattle")->setActive(false);
        h.scene().find("LoadingBattle")->setActive(true);
        seen.insert(h.read("LoadingBattle.sec"));
    }
    // Comparing whole sets checks both directions: no draw falls outside 3 to 8, and each of the
    // six values turns up. Two hundred draws make it very unlikely that one is missed by chance.
    EXPECT_EQ(seen, (std::set<std::string>{"3", "4", "5", "6", "7", "8"}));
}

}  // namespace
}  // namespace dw::test

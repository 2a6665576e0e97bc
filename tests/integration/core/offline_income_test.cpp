// Offline income against the game's own time server on loopback: the time away is the
// server's (time in the fight scenes counts as time away), the pop-up offers one gold a
// second from 600 seconds to 500000, each claim pays once, and a failing, slow, garbled or
// absent server never costs the player income.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace dw::test {
namespace {

constexpr const char* kStart = "2020-07-11-12-00-00";

/// A player who played until kStart, left, and comes back `away` seconds later.
void leaveAndComeBack(Harness& h, long away) {
    h.run(std::string("server time ") + kStart);
    h.wait(2);    // a server answer of this stay
    h.restart();  // leaving writes the exit time; the new run is the return
    h.run("server advance " + std::to_string(away));
}

TEST(OfflineIncome, AFirstStartOffersNothing) {
    Harness h(Harness::withTimeServer());
    h.wait(4);
    EXPECT_EQ(h.read("prefs:ExitTime"), "missing");
    EXPECT_EQ(h.read("IncomeOffline.popUpIncome"), "false");
    EXPECT_EQ(h.read("timescale"), "1");
    EXPECT_EQ(h.read("IncomeOffline.errorRT"), "false");
}

TEST(OfflineIncome, TheTimeAwayDecidesThePopUp) {
    struct Case {
        long away;
        const char* offered;
        const char* shown;
    };
    for (Case c : {Case{599, "false", "0"}, Case{600, "true", "600"}, Case{8 * 86400, "true", "500000"}}) {
        Harness h(Harness::withTimeServer());
        leaveAndComeBack(h, c.away);
        h.wait(4);
        EXPECT_EQ(h.read("prefs:ExitTime"), kStart) << c.away;
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), c.offered) << c.away;
        EXPECT_EQ(h.read("IncomeOffline.popUpIncome"), c.offered) << c.away;
        EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), c.shown) << c.away;
        EXPECT_EQ(h.read("timescale"), std::string(c.offered) == "true" ? "0" : "1") << c.away;
    }
}

TEST(OfflineIncome, EachClaimPaysOnceWhileOffered) {
    struct Case {
        const char* claim;
        int gold, gems;
    };
    for (Case c : {Case{"ClaimIncome", 600, 1}, Case{"ClaimIncomeX3", 1800, 3}}) {
        Harness h(Harness::withTimeServer());
        h.run("call ResourcesController." + std::string(c.claim));  // nothing offered yet
        EXPECT_EQ(h.read("store:Gold"), "missing") << c.claim;
        leaveAndComeBack(h, 600);
        h.wait(4);
        ASSERT_EQ(h.read("IncomeOffline.incomeOffered"), "true");
        h.wait(3);  // the counters and the polling go on while the game is stopped
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), "false");
        h.run("call ResourcesController." + std::string(c.claim) + "\ncall ResourcesController." + c.claim);
        EXPECT_EQ(h.read("store:Gold"), std::to_string(500 + c.gold)) << c.claim;
        EXPECT_EQ(h.read("store:Gem"), std::to_string(20 + c.gems)) << c.claim;
        EXPECT_EQ(h.read("IncomeOffline.popUpIncome"), "false");
        EXPECT_EQ(h.read("timescale"), "1");
        EXPECT_EQ(h.read("IncomeOffline.income"), "600");          // a claim leaves the income as it was
        EXPECT_EQ(h.read("ResourcesController.soundError"), "1");  // the second press
    }
}

TEST(OfflineIncome, AnIncomeComesOnlyWithAGoodAnswer) {
    for (const char* trouble : {"fail", "garbage", "down", "slow 30"}) {
        Harness h(Harness::withTimeServer());
        h.run(std::string("server time ") + kStart);
        h.wait(2);
        h.run(std::string("server ") + trouble + "\nserver advance 100");
        h.wait(2);
        // A held answer is no failure until the time-out; the others fail at once.
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), std::string(trouble) == "slow 30" ? "false" : "true") << trouble;
        EXPECT_EQ(h.read("IncomeOffline.realTime"), kStart) << trouble;  // the last good time stands
        h.restart();                                                     // leaving now stores the last good time, not the trouble
        EXPECT_EQ(h.read("prefs:ExitTime"), kStart) << trouble;
        h.run("server advance 600");
        h.wait(6);
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), "true") << trouble;
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "false") << trouble;
        h.run("server ok");
        h.wait(4);
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), "false") << trouble;
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "true") << trouble;
        EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), "700") << trouble;
    }
}

TEST(OfflineIncome, TheExitTimeIsOnlyEverAGoodServerTime) {
    Harness h(Harness::withTimeServer());
    h.run(std::string("server time ") + kStart + "\nserver down\nset prefs:ExitTime 2020-07-10-00-00-00");
    h.restart();
    h.wait(3);
    h.run("app pause\napp blur");
    h.restart();  // a whole stay without an answer
    EXPECT_EQ(h.read("prefs:ExitTime"), "2020-07-10-00-00-00");
    h.run("server ok");
    h.wait(2);
    h.run("app pause");
    EXPECT_EQ(h.read("prefs:ExitTime"), kStart);
}

/// Ten energy and the Battle or Raid button of the hub, as the player enters a fight: the
/// connection test, the countdown, the fight scene.
void enterFightThroughTheHub(Harness& h, const std::string& fight) {
    h.run("set PvPManager.energy 10\ncall PvPManager." + fight + "Loading");
    ASSERT_TRUE(h.game().runUntilScene(fight, 15 * 60)) << fight;
}

/// Leaves the fight by a button of its result window, through the chest scene when it pays
/// a chest, and runs on until the main scene is back.
void leaveFightBy(Harness& h, const std::string& claim) {
    h.run("call AdsRaid." + claim);
    if (claim == "WinClaim") {
        ASSERT_TRUE(h.game().runUntilScene("Chests"));
        h.wait(2);
        h.run("call ChestCreate.MainScene");
    }
    ASSERT_TRUE(h.game().runUntilScene("MainScene")) << claim;
}

TEST(OfflineIncome, TimeInAFightCountsAsTimeAwayAndIsPaidOnce) {
    struct Case {
        const char* fight;
        const char* wayOut;
    };
    for (Case c : {Case{"Battle", "LoseClaim"}, Case{"Raid", "LoseClaim"}, Case{"Battle", "WinClaim"}, Case{"Raid", "GoMainScene"}}) {
        SCOPED_TRACE(std::string(c.fight) + " left by " + c.wayOut);
        Harness h(Harness::withTimeServer());
        h.run(std::string("server time ") + kStart);
        h.wait(2);
        enterFightThroughTheHub(h, c.fight);
        EXPECT_EQ(h.read("prefs:ExitTime"), kStart);  // leaving the main scene for the fight
        h.run("server time 2020-07-11-12-15-00");     // a quarter of an hour of fighting
        leaveFightBy(h, c.wayOut);
        h.wait(4);
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "true");
        EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), "900");
        EXPECT_EQ(h.read("timescale"), "0");
        int gold = std::stoi(h.read("store:Gold"));
        h.run("app focus");  // a second check while the pop-up is open offers the same again
        h.wait(4);
        h.run("call ResourcesController.ClaimIncome\ncall ResourcesController.ClaimIncome");
        EXPECT_EQ(std::stoi(h.read("store:Gold")), gold + 900);

        // Straight back into a fight and out: no time has passed, nothing more is paid.
        enterFightThroughTheHub(h, c.fight);
        EXPECT_EQ(h.read("prefs:ExitTime"), "2020-07-11-12-15-00");
        leaveFightBy(h, "LoseClaim");
        h.wait(4);
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "false");
        EXPECT_EQ(std::stoi(h.read("store:Gold")), gold + 900);
    }
}

TEST(OfflineIncome, GainingFocusChecksAgain) {
    Harness h(Harness::withTimeServer());
    h.run(std::string("server time ") + kStart);
    h.wait(4);
    h.run("app blur\nserver advance 900\napp focus");
    h.wait(4);
    EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), "900");
    EXPECT_EQ(h.read("timescale"), "0");
}

}  // namespace
}  // namespace dw::test

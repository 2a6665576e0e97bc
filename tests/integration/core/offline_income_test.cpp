// Offline income against the game's own time server on loopback: the time away is the
// server's (time in the fight scenes counts as time away), the pop-up offers one gold a
// second from 600 seconds to 500000, each claim pays once, and a failing, slow, garbled or
// absent server never costs the player income. One stay away pays once and is kept until it
// is offered; time played while the server is silent is not time away.
#include <gtest/gtest.h>

#include <functional>

#include "platform/web/TimeText.h"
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
        // Leaving now stores the last good time, carried on by the game's own clock over
        // the seconds played since (none while an answer is only slow), never the trouble.
        h.restart();
        const auto played = web::secondsBetween(kStart, h.read("prefs:ExitTime"));
        ASSERT_TRUE(played) << trouble << ": " << h.read("prefs:ExitTime");
        EXPECT_GE(*played, std::string(trouble) == "slow 30" ? 0 : 1) << trouble;
        EXPECT_LE(*played, 3) << trouble;
        h.run("server advance 600");
        h.wait(6);
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), "true") << trouble;
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "false") << trouble;
        h.run("server ok");
        h.wait(4);
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), "false") << trouble;
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "true") << trouble;
        // Nor are the seconds played before this stay's first good answer (the test server's
        // clock stands still meanwhile, so the offer is that much short of its 700).
        const int playedBeforeTheAnswer = std::string(trouble) == "slow 30" ? 0 : 6;
        EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), std::to_string(700 - *played - playedBeforeTheAnswer))
            << trouble;
    }
}

// A whole stay without an answer moves the exit time on by the seconds it was played, never
// to a time of its own; an answer of a stay whose time away is not offered yet moves nothing.
TEST(OfflineIncome, TheExitTimeIsOnlyEverAGoodServerTime) {
    Harness h(Harness::withTimeServer());
    h.run(std::string("server time ") + kStart + "\nserver down\nset prefs:ExitTime 2020-07-10-00-00-00");
    h.restart();
    h.wait(3);
    h.run("app pause\napp blur");
    h.restart();  // a whole stay without an answer
    const std::string movedOn = h.read("prefs:ExitTime");
    const auto played = web::secondsBetween("2020-07-10-00-00-00", movedOn);
    ASSERT_TRUE(played) << movedOn;
    EXPECT_GE(*played, 2);
    EXPECT_LE(*played, 3);
    h.run("server ok");
    h.wait(2);
    h.run("app pause\napp resume");  // the time away since then is not offered yet: it stays
    EXPECT_EQ(h.read("prefs:ExitTime"), movedOn);
    h.wait(4);
    h.run("call ResourcesController.ClaimIncome\napp pause");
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

// The paid time away is done with: no second check, before or after the claim, offers it again.
TEST(OfflineIncome, OneStayAwayPaysOnce) {
    struct Case {
        const char* guards;
        const char* afterTheOffer;
    };
    for (Case c : {Case{"a focus gain while the pop-up is open", "app focus\nwait 4\ncall ResourcesController.ClaimIncome\nwait 6"},
                   Case{"a focus gain after the claim", "call ResourcesController.ClaimIncome\napp focus\nwait 6"},
                   Case{"a departure and a return after the claim", "call ResourcesController.ClaimIncome\napp blur\napp focus\nwait 6"}}) {
        SCOPED_TRACE(c.guards);
        Harness h(Harness::withTimeServer());
        leaveAndComeBack(h, 900);
        h.wait(4);
        ASSERT_EQ(h.read("IncomeOffline.offlineIncomeText"), "900");
        h.run(c.afterTheOffer);
        EXPECT_EQ(h.read("store:Gold"), std::to_string(500 + 900));
        EXPECT_EQ(h.read("prefs:ExitTime"), "2020-07-11-12-15-00");  // stored with the claim: a kill after it pays nothing again
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "false");
        EXPECT_EQ(h.read("timescale"), "1");
    }
}

/// Into a battle and straight back to the main scene by the defeat window.
void fightAndLose(Harness& h) {
    enterFightThroughTheHub(h, "Battle");
    leaveFightBy(h, "LoseClaim");
}

// Two days away, and the player leaves again before the check has paid: that time away is
// still offered, in full, once the player is back.
TEST(OfflineIncome, TheTimeAwayIsKeptUntilItHasBeenOffered) {
    struct Case {
        const char* guards;
        std::function<void(Harness&)> leaveAndReturn;
    };
    const std::vector<Case> cases{
        {"a focus loss", [](Harness& h) { h.run("app blur\nwait 1\napp focus"); }},
        {"a pause", [](Harness& h) { h.run("app pause\nwait 1\napp resume"); }},
        {"a restart", [](Harness& h) { h.restart(); }},
        {"a fight entered", [](Harness& h) { fightAndLose(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        Harness h(Harness::withTimeServer());
        leaveAndComeBack(h, 2 * 86400);
        h.wait(1.5);  // this stay's answer has come; the check has not paid yet
        ASSERT_EQ(h.read("IncomeOffline.realTime"), "2020-07-13-12-00-00");
        ASSERT_EQ(h.read("IncomeOffline.incomeOffered"), "false");
        c.leaveAndReturn(h);
        EXPECT_EQ(h.read("prefs:ExitTime"), kStart);
        h.wait(4);
        EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), std::to_string(2 * 86400));
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "true");
    }
}

// While the server is silent the game's own clock carries the last good time on, so the
// exit time written is the moment of leaving, not the last answer before the silence.
TEST(OfflineIncome, TimePlayedWhileTheServerIsSilentIsNotTimeAway) {
    for (const char* trouble : {"fail", "garbage", "down"}) {
        SCOPED_TRACE(trouble);
        Harness h(Harness::withTimeServer());
        h.run(std::string("server time ") + kStart + "\nserver run");
        h.wait(2);
        h.run(std::string("server ") + trouble);
        h.wait(700);  // played without a server answer
        h.restart();
        const auto exit = web::secondsBetween(kStart, h.read("prefs:ExitTime"));
        ASSERT_TRUE(exit) << h.read("prefs:ExitTime");
        EXPECT_GE(*exit, 700);
        EXPECT_LE(*exit, 703);
        h.run("server advance 60\nserver ok");
        h.wait(6);
        EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "false");  // about 60 s away: too little to offer
    }
}

// Pausing and resuming (a mobile system's background) without a focus change: the resume
// must leave the exit time the pause wrote, or the stay in the background pays nothing.
TEST(OfflineIncome, ResumingFromAPauseWritesNoExitTime) {
    Harness h(Harness::withTimeServer());
    h.run(std::string("server time ") + kStart);
    h.wait(4);
    h.run("app pause\nserver advance 900");
    h.wait(2);
    h.run("app resume");
    EXPECT_EQ(h.read("prefs:ExitTime"), kStart);
    h.run("app focus");
    h.wait(4);
    EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), "900");
}

// Back from a fight the last server time known is the one from before it; the check waits
// for this stay's own answer, however slow, rather than finding no time away in the old one.
TEST(OfflineIncome, TheCheckWaitsForThisStaysAnswerAfterAFight) {
    Harness h(Harness::withTimeServer());
    h.run(std::string("server time ") + kStart);
    h.wait(2);
    enterFightThroughTheHub(h, "Battle");
    h.run("server time 2020-07-11-12-15-00\nserver slow 3");
    leaveFightBy(h, "LoseClaim");
    h.wait(4);
    // The first answer of the stay is believed when a second agrees, which is still held.
    EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "false");
    h.wait(8);
    EXPECT_EQ(h.read("IncomeOffline.incomeOffered"), "true");
    EXPECT_EQ(h.read("IncomeOffline.offlineIncomeText"), "900");
}

// Time played without any answer, over a whole stay or before a late first answer, is not
// time away: the next offer counts only the time the player was gone.
TEST(OfflineIncome, TimePlayedBeforeTheServerAnswersIsNotTimeAway) {
    for (bool answeredLate : {false, true}) {
        SCOPED_TRACE(answeredLate ? "a stay answered late" : "a stay the server never answered");
        Harness h(Harness::withTimeServer());
        leaveAndComeBack(h, 900);
        h.wait(4);
        h.run("call ResourcesController.ClaimIncome\napp blur\nserver down");
        h.restart();  // back at once, to a silent server
        h.wait(10);   // played, short of the level's first defeat, whose window would stop the check
        if (!answeredLate) h.restart();
        h.run("server ok\nserver advance 10");  // the server's clock went on as the game was played
        h.run("server advance 650");            // then the player was away for 650 seconds
        if (answeredLate) h.run("app blur\napp focus");
        h.wait(6);
        ASSERT_EQ(h.read("IncomeOffline.incomeOffered"), "true");
        const long shown = std::stol(h.read("IncomeOffline.offlineIncomeText"));
        EXPECT_GE(shown, 645);
        EXPECT_LE(shown, 652) << "time played counted as away";
    }
}

// One absurd answer, even the first of a stay, is never believed: the first answer waits
// for a second that agrees with it.
TEST(OfflineIncome, AFirstAnswerIsBelievedOnlyWhenTheNextAgrees) {
    Harness h(Harness::withTimeServer());
    h.run(std::string("server time ") + kStart);
    h.wait(2);
    h.run("server time 9999-12-31-23-59-59");
    h.restart();
    for (int frame = 0; frame < 120 && h.read("IncomeOffline.realTime") == "none"; ++frame) {
        if (frame == 2) h.run(std::string("server time ") + kStart);  // after one absurd answer
        h.frames(1);
    }
    EXPECT_EQ(h.read("IncomeOffline.realTime"), kStart);
    EXPECT_EQ(h.read("prefs:StartTimeMissions").rfind("9999", 0), std::string::npos);
}

}  // namespace
}  // namespace dw::test

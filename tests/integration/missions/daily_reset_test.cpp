// The daily reset on the game's own time server: a fresh installation's first reset, the
// keys every reset writes, a stored start time that is not a time or was written by a wrong
// clock, an absurd server answer, and a restart right after a reset.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace dw::test {
namespace {

// Whatever the server time, even one before the start a new game's cycle falls back on.
TEST(DailyReset, AFreshInstallationResetsAsSoonAsTheServerTimeIsKnown) {
    for (const char* server : {"2026-01-01-00-00-00", "2020-07-11-12-00-00"}) {
        SCOPED_TRACE(server);
        Harness h(Harness::withTimeServer());
        h.run(std::string("server time ") + server + "\nserver run");
        h.wait(3);
        EXPECT_EQ(h.read("store:missionXP"), "1");
        EXPECT_EQ(h.read("store:missionLevel"), "2");  // "XP" at level 1 is 1
        const std::string start = h.read("prefs:StartTimeMissions");
        EXPECT_EQ(start.rfind(std::string(server).substr(0, 17), 0), 0u) << start;
        EXPECT_EQ(h.read("MissionStars.timerText").rfind("23:59:5", 0), 0u) << h.read("MissionStars.timerText");
    }
}

TEST(DailyReset, EveryKeyOfTheCycleStartsAgain) {
    Harness h(Harness::withTimeServer());
    h.run("server time 2020-07-11-12-00-00");
    h.wait(3);  // the first reset: the cycle starts at 2020-07-11-12-00-00
    ASSERT_EQ(h.read("prefs:StartTimeMissions"), "2020-07-11-12-00-00");
    // Moves the values of the cycle off their starting state, so that a reset that misses one is
    // noticed. The mission values are set in the running game and reach the store through
    // SaveProgress. The advance of 3725 s is 1 h 2 min 5 s, well inside the day, so nothing may
    // reset yet.
    h.run(R"(set MissionStars.stars 4
set store:MissionStars 4
set store:rewardOpen1 true
set store:rewardOpen2 true
set store:MissionCompleted3 true
set MissionController.currentValue1 17
set MissionController.currentValue5 900
call MissionController.SaveProgress
set MobileAds.adsEnergy 4
set store:adsEnergy 4
server advance 3725)");
    h.wait(2);
    EXPECT_EQ(h.read("MissionStars.timerText"), "22:57:55");  // 86400 - 3725 = 82675 s
    EXPECT_EQ(h.read("store:missionXP"), "1");
    // Exactly 86400 s after the start, the first moment at which the cycle is over. The reset adds
    // one to missionXP and makes this time the new start.
    h.run("server time 2020-07-12-12-00-00");
    h.wait(2);
    EXPECT_EQ(h.read("store:missionXP"), "2");
    for (const char* key : {"store:MissionStars", "store:adsEnergy", "store:MissionProgressValue1", "store:MissionProgressValue5"})
        EXPECT_EQ(h.read(key), "0") << key;
    for (const char* key : {"store:rewardOpen1", "store:rewardOpen2", "store:MissionCompleted3"})
        EXPECT_EQ(h.read(key), "false") << key;
    EXPECT_EQ(h.read("prefs:StartTimeMissions"), "2020-07-12-12-00-00");
    EXPECT_EQ(h.read("MissionManager.missionObj3"), "true");
}

TEST(DailyReset, AStartTimeThatIsNoTimeCountsAsAnOldOne) {
    Harness h(Harness::withTimeServer());
    h.wait(3);
    // The bad text is stored before the restart, so the new run has to read it. It resets once and
    // replaces the text with a real time, which is why the second wait adds nothing.
    h.run("set prefs:StartTimeMissions garbage\nserver time 2027-01-01-00-00-00");
    h.restart();
    h.wait(3);
    EXPECT_EQ(h.read("store:missionXP"), "2");
    EXPECT_EQ(h.read("prefs:StartTimeMissions"), "2027-01-01-00-00-00");
    h.wait(3);
    EXPECT_EQ(h.read("store:missionXP"), "2");  // one reset, then the cycle runs
}

TEST(DailyReset, AServerTimeBeforeTheStartNeverResets) {
    Harness h(Harness::withTimeServer());
    h.run("server time 2020-07-11-12-00-00");
    h.wait(3);
    // The time since the start is now -3600 s, so the countdown is 86400 + 3600 = 90000, more than
    // a whole day, and no reset comes due.
    h.run("server advance -3600");
    h.wait(3);
    EXPECT_EQ(h.read("MissionStars.countDown"), "90000");
    EXPECT_EQ(h.read("store:missionXP"), "1");
}

// A stored start more than a cycle ahead of the server time was written by a wrong clock:
// a new cycle starts at once. Ahead by less, the cycle simply has longer to run.
TEST(DailyReset, AStartWrittenByAWrongClockStartsANewCycle) {
    struct Case {
        const char* guards;
        const char* storedStart;
        const char* missionXP;
    };
    for (Case c : {Case{"the last moment a time text can name", "9999-12-31-23-59-59", "2"},
                   Case{"a year ahead", "2021-07-11-12-00-00", "2"},
                   Case{"a cycle and a minute ahead", "2020-07-12-12-01-00", "2"},
                   Case{"less than a cycle ahead", "2020-07-12-11-59-00", "1"}}) {
        SCOPED_TRACE(c.guards);
        Harness h(Harness::withTimeServer());
        h.run("server time 2020-07-11-12-00-00");
        h.wait(3);
        ASSERT_EQ(h.read("store:missionXP"), "1");
        h.run(std::string("set prefs:StartTimeMissions ") + c.storedStart);
        h.restart();
        h.wait(3);
        EXPECT_EQ(h.read("store:missionXP"), c.missionXP);
        const bool reset = std::string(c.missionXP) == "2";
        EXPECT_EQ(h.read("prefs:StartTimeMissions"), reset ? "2020-07-11-12-00-00" : c.storedStart);
        h.wait(3);
        EXPECT_EQ(h.read("store:missionXP"), c.missionXP);  // one new cycle, which then runs
    }
}

// An answer far ahead of the game's own reckoning is no time: nothing of it is stored, the
// cycle and the prize calendar wait for a good answer, and leaving stores the game's own.
TEST(DailyReset, AnAbsurdServerAnswerIsNeverWritten) {
    for (const char* absurd : {"9999-12-31-23-59-59", "2021-07-11-12-00-00", "2020-08-20-12-00-00"}) {
        SCOPED_TRACE(absurd);
        Harness h(Harness::withTimeServer());
        h.run("server time 2020-07-11-12-00-00");
        h.wait(3);
        h.run(std::string("server time ") + absurd);
        h.wait(3);
        EXPECT_EQ(h.read("IncomeOffline.realTime"), "2020-07-11-12-00-00");
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), "true");
        EXPECT_EQ(h.read("prefs:StartTimeMissions"), "2020-07-11-12-00-00");
        EXPECT_EQ(h.read("store:missionXP"), "1");
        h.run("call RewardDaily.Open\ncall DailyPrizePanel.Claim\napp blur");
        EXPECT_EQ(h.read("store:dailyPrizeDays"), "missing");
        EXPECT_EQ(h.read("prefs:ExitTime").rfind("2020-07-11-12-00-0", 0), 0u) << h.read("prefs:ExitTime");
        h.run("app focus\nserver time 2020-07-11-12-00-10");
        h.wait(2);
        EXPECT_EQ(h.read("IncomeOffline.errorRT"), "false");
        EXPECT_EQ(h.read("IncomeOffline.realTime"), "2020-07-11-12-00-10");
        h.run("call DailyPrizePanel.Claim");
        EXPECT_EQ(h.read("store:dailyPrizeDays"), "1");
    }
}

// The reset and the new cycle's start reach the save in the same frame, so a restart in
// the frames right after it finds the cycle begun and does not reset again.
TEST(DailyReset, ARestartRightAfterAResetDoesNotRepeatIt) {
    struct Case {
        const char* guards;
        int framesBeforeTheRestart;
    };
    for (Case c : {Case{"a restart at the end of the reset's frame", 0}, Case{"a restart a frame later", 1}}) {
        SCOPED_TRACE(c.guards);
        Harness h(Harness::withTimeServer());
        h.run("server time 2020-07-11-12-00-00");
        h.wait(3);
        ASSERT_EQ(h.read("store:missionXP"), "1");
        h.run("server time 2020-07-12-12-00-00");
        for (int frame = 0; frame < 600 && h.read("store:missionXP") == "1"; ++frame) h.frames(1);
        ASSERT_EQ(h.read("store:missionXP"), "2");
        h.frames(c.framesBeforeTheRestart);
        h.restart();
        h.wait(3);
        EXPECT_EQ(h.read("store:missionXP"), "2");
        EXPECT_EQ(h.read("prefs:StartTimeMissions"), "2020-07-12-12-00-00");
    }
}

}  // namespace
}  // namespace dw::test

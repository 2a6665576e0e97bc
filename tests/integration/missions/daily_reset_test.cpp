// The daily reset on the game's own time server: a fresh installation's first reset, the
// keys every reset writes, and a stored start time that is not a time.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace dw::test {
namespace {

// With no start time stored there is no cycle to wait for, so the first server answer triggers a
// reset. It raises missionXP to 1, and that is enough for level 2.
TEST(DailyReset, AFreshInstallationResetsAsSoonAsTheServerTimeIsKnown) {
    Harness h(Harness::withTimeServer());
    h.wait(3);
    EXPECT_EQ(h.read("store:missionXP"), "1");
    EXPECT_EQ(h.read("store:missionLevel"), "2");  // "XP" at level 1 is 1
    // rfind with position 0 is a prefix test. The last digit is left open, so a start from second
    // 00 to 09 passes, and below a timer from 23:59:50 to 23:59:59.
    EXPECT_EQ(h.read("prefs:StartTimeMissions").rfind("2026-01-01-00-00-0", 0), 0u) << h.read("prefs:StartTimeMissions");
    EXPECT_EQ(h.read("MissionStars.timerText").rfind("23:59:5", 0), 0u) << h.read("MissionStars.timerText");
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

}  // namespace
}  // namespace dw::test

// Rewarded videos: every reward pop-up offers a video for a larger reward, paid only when
// the video was watched to the end and only while its offer stands; with no video ready a
// notice shows for 2 seconds of real time.
#include "campaign/LevelManager.h"
#include "campaign/WallDestroy.h"
#include "platform/services/RewardedVideoPlayer.h"
#include "services/MobileAds.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

/// A returning player at campaign difficulty `d` with gold 1000 and 50 gems.
void atDifficulty(Harness& h, int d) {
    // The difficulty goes into the save and takes effect through the restart. Gold and gems are
    // set on the running game after it, so they are 1000 and 50 whatever the save held.
    h.run("set store:levelDifficulty " + std::to_string(d));
    h.restart();
    h.run("set ResourcesController.gold 1000\nset ResourcesController.gem 50");
}

class RewardedVideos : public ::testing::Test {
protected:
    Harness h;
};

// At difficulty 3 the level reward is 300 gold and 1 gem, so three times makes 900 and 3: 1000
// becomes 1900 and 50 becomes 53. The mission counters grow by the same amounts, and the pop-up
// stays open with the game stopped until the video is complete.
TEST_F(RewardedVideos, AWatchedLevelVideoPaysThreeTimesTheLevelReward) {
    atDifficulty(h, 3);
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3
frames 1
expect LevelManager.popUp true
expect timescale 0
ads complete
expect ResourcesController.gold 1900
expect ResourcesController.gem 53
expect store:Gold 1900
expect store:Gem 53
expect LevelManager.popUp false
expect timescale 1
expect LevelManager.currentLevel 2
expect store:CurrentLevel 2
expect MissionController.currentValue5 900
expect MissionController.currentValue6 3
expect store:MissionProgressValue5 900)");
}

// The video is closed after about 2 of its 5 seconds. Nothing is paid, the level does not advance
// and the game stays stopped, because the pop-up still waits for a choice.
TEST_F(RewardedVideos, AVideoClosedEarlyPaysNothingAndLeavesThePopUp) {
    atDifficulty(h, 3);
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3
wait 2
call RewardedVideoPlayer.Close
frames 1
expect ResourcesController.gold 1000
expect ResourcesController.gem 50
expect LevelManager.popUp true
expect LevelManager.currentLevel 1
expect timescale 0)");
    EXPECT_TRUE(h.scene().componentsOfType<services::RewardedVideoPlayer>().empty());  // the screen has gone
    // The pop-up still offers its claims, the video among them.
    h.run("call LevelManager.GetRewardLevel\nexpect ResourcesController.gold 1300");
}

// The reward is earned by the time watched but paid on closing. At 4.9 seconds the hint still
// shows; 0.2 later the 5 seconds are over and it goes. Closing then pays 3 x 100 gold at
// difficulty 1.
TEST_F(RewardedVideos, TheSponsorScreenWatchedToItsEndCompletesOnClosing) {
    atDifficulty(h, 1);
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3
frames 1
expect RewardedVideoPlayer.playing true
expect RewardedVideoPlayer.countdownText Reward in 5
wait 4.9
expect RewardedVideoPlayer.closeHint true
wait 0.2
expect RewardedVideoPlayer.closeHint false
call RewardedVideoPlayer.Close
expect ResourcesController.gold 1300
expect LevelManager.currentLevel 2)");
}

// The boss's end raises the difficulty to 2 before the video is asked for. The video adds 1800
// gold, 15 gems and 3 energy (40 to 43), closes the boss pop-up and advances the level; a frame
// later the game is in the chest scene.
TEST_F(RewardedVideos, AWatchedBossVideoPaysThreeTimesTheBossRewardAndTheSilverChest) {
    atDifficulty(h, 1);
    h.run(R"(set PvPManager.energy 40
call LevelManager.BossEnd x
expect LevelManager.levelDifficulty 2
call MobileAds.RewardedVideoBoss
ads complete
expect ResourcesController.gold 2800
expect ResourcesController.gem 65
expect store:Energy 43
expect LevelManager.chest 2
expect LevelManager.popUpBoss false
expect timescale 1
expect store:CurrentLevel 2
expect MissionController.currentValue5 1800
expect MissionController.currentValue6 15
frames 1
expect scene Chests)");
}

TEST_F(RewardedVideos, AWatchedDefeatVideoPaysTheDefeatReward) {
    atDifficulty(h, 4);
    // Called on the component itself, this opens the defeat pop-up whose offer the video then
    // pays: 200 gold and 1 gem at difficulty 4.
    h.component<WallDestroy>().LevelFailed();
    h.run(R"(call MobileAds.RewardedVideoFailed
ads complete
expect ResourcesController.gold 1200
expect ResourcesController.gem 51
expect WallDestroy.failedPopUp false
expect timescale 1)");
}

// This test keeps the harness's starting gold of 500, so twice the income of 700 gives 500 + 1400
// = 1900.
TEST_F(RewardedVideos, AWatchedIncomeVideoPaysTwiceTheIncome) {
    engine::Object& popUp = *h.scene().find("IncomePopUp");
    popUp.setActive(true);  // as the income check opens it
    // The pop-up alone is not enough: the offer has its own flag, set here together with the
    // amount and the stopped clock, as the test does not go through the income check.
    h.run(R"(set IncomeOffline.income 700
set IncomeOffline.incomeOffered true
set timescale 0
call MobileAds.RewardedVideoIncome
ads complete
expect ResourcesController.gold 1900
expect ResourcesController.gem 22
expect store:Gold 1900
expect timescale 1)");
    EXPECT_FALSE(popUp.activeSelf());
    // A second report finds the offer already paid, so the gold stays at 1900 instead of rising
    // again.
    h.run("call MobileAds.VideoCompleteIncome true\nexpect ResourcesController.gold 1900");  // paid once
}

TEST_F(RewardedVideos, EnergyVideosCountUpToFivePerCycle) {
    EXPECT_EQ(h.read("MobileAds.adsEnergyText"), "0/5");                               // a fresh installation
    h.run("set MobileAds.adsEnergy 3\nframes 1\nexpect MobileAds.adsEnergyText 3/5");  // as the daily reset sets it
    // Both values go into the save and are read by the restart, which also shows that the count
    // outlives a run.
    h.run("set store:adsEnergy 4\nset store:Energy 30");
    h.restart();
    // The fifth video still pays its 10 energy, 30 to 40. At 5/5 the next request starts no video
    // and shows the notice instead.
    h.run(R"(expect MobileAds.adsEnergyText 4/5
call MobileAds.EnergyVideo
ads complete
expect MobileAds.adsEnergy 5
expect store:adsEnergy 5
expect MobileAds.adsEnergyText 5/5
expect store:Energy 40
expect MobileAds.notAds false
call MobileAds.EnergyVideo
expect MobileAds.notAds true)");
    EXPECT_FALSE(h.game().adverts().playing());
}

// The pop-up has set the time scale to 0, so a timer on game time would never end the notice. It
// is still there at 1.95 seconds and gone at 2.05, and the pop-up beneath keeps its offer.
TEST_F(RewardedVideos, WithoutAVideoTheNoticeShowsForTwoSecondsOfRealTimeWhileTheGameIsStopped) {
    h.run(R"(ads none
call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3
expect MobileAds.notAds true
expect timescale 0
wait 1.95
expect MobileAds.notAds true
wait 0.1
expect MobileAds.notAds false
expect LevelManager.popUp true
expect ResourcesController.gold 500)");
}

// The second request comes at 1.5 seconds and starts the two seconds afresh. At 2.5 the first
// notice's time is over but the notice must still show; at 3.6, past 1.5 + 2, it must be gone.
TEST_F(RewardedVideos, ANoticeShownAgainStaysItsOwnFullTime) {
    h.run(R"(ads none
call MobileAds.EnergyVideo
wait 1.5
call MobileAds.EnergyVideo
wait 1
expect MobileAds.notAds true
wait 1.1
expect MobileAds.notAds false)");
}

// The report belongs to the offer it was asked for, not to whichever pop-up is open when it
// arrives. The claim pays 100 and ends that offer, so the late report leaves the second pop-up
// open and unpaid.
TEST_F(RewardedVideos, AReportForAnOfferThatIsGonePaysNothing) {
    atDifficulty(h, 1);
    // The pop-up claimed another way while the video played.
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3
call LevelManager.GetRewardLevel
frames 1
expect ResourcesController.gold 1100
call LevelManager.OpenPopUpLevelUp
ads complete
expect ResourcesController.gold 1100
expect LevelManager.popUp true
expect LevelManager.currentLevel 2)");
}

// Changing the scene also ends the playback, so no report can arrive later for a pop-up that has
// gone. The gold is read from the save because the main scene has been left.
TEST_F(RewardedVideos, AVideoPlayingWhenTheSceneChangesPaysNothing) {
    atDifficulty(h, 1);
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3)");
    h.engine().loadScene("Chests");
    h.run("frames 2\nexpect scene Chests");
    EXPECT_FALSE(h.game().adverts().playing());
    EXPECT_EQ(h.read("store:Gold"), "1000");
}

/// An advertising service that keeps the report, to send it when and as often as a test wants.
class HeldReports : public services::AdvertService {
public:
    bool consentRecorded() override { return true; }
    void setConsent(bool) override {}
    void initialise() override {}
    // A video is always ready, so a request goes through to the player's offer and not to the
    // notice.
    bool rewardedVideoReady() override { return true; }
    void showRewardedVideo(services::VideoReport report) override { held = std::move(report); }
    // Calling it does not empty it, so a test can send the same report twice or keep a copy.
    services::VideoReport held;
};

TEST(RewardedVideoReports, AReportThatArrivesTwicePaysOnce) {
    HeldReports ads;
    Harness::Options options;
    options.advertService = &ads;
    Harness h(options);
    // The difficulty changes after the pop-up has opened and still counts for the reward: 3 x 200
    // = 600 on top of 500 gives 1100.
    h.run("call LevelManager.OpenPopUpLevelUp\nset LevelManager.levelDifficulty 2\ncall MobileAds.RewardedVideoX3");
    ASSERT_TRUE(ads.held);
    ads.held(true);
    // The first report closed the offer, so this one must add neither gold nor a level.
    ads.held(true);
    EXPECT_EQ(h.read("ResourcesController.gold"), "1100");
    EXPECT_EQ(h.read("LevelManager.currentLevel"), "2");
}

TEST(RewardedVideoReports, AReportAfterTheSceneHasGonePaysNothing) {
    HeldReports ads;
    Harness::Options options;
    options.advertService = &ads;
    Harness h(options);
    h.run("call MobileAds.EnergyVideo\nset store:Energy 20");
    // A copy, so that the report of the old scene is the one sent, whatever the service holds
    // after the restart.
    services::VideoReport report = ads.held;
    h.run("app restart");
    ASSERT_TRUE(h.game().runUntilScene("MainScene"));
    report(true);
    // The counter was never written and the energy is still 20, not 30: the report found the scene
    // that asked for it gone and did nothing.
    EXPECT_EQ(h.read("store:adsEnergy"), "missing");
    EXPECT_EQ(h.read("store:Energy"), "20");
}

// Even an instant video does not report inside the request: the gold is still 500 right after the
// call, and 800, which is 500 + 3 x 100, a frame later.
TEST(RewardedVideoModes, AnInstantVideoCompletesAFrameLater) {
    Harness::Options options;
    options.adverts = services::AdvertMode::Instant;
    Harness h(options);
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3
expect ResourcesController.gold 500
frames 1
expect ResourcesController.gold 800)");
}

// Here the option given at the start rules videos out. The frames after the request show that no
// payment arrives later either.
TEST(RewardedVideoModes, WithAdvertsOffNoVideoIsEverReady) {
    Harness::Options options;
    options.adverts = services::AdvertMode::None;
    Harness h(options);
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call MobileAds.RewardedVideoX3
expect MobileAds.notAds true
frames 10
expect ResourcesController.gold 500)");
}

}  // namespace
}  // namespace dw::test

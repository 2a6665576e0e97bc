// Gold and gems: loading, the counters, the clamp, and when they are saved.
#include "core/ResourcesController.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

// The last expectation separates showing from saving: the 500 and 20 are held in memory and on the
// counters, and displaying them leaves the store without a Gold key.
TEST(Resources, AFreshInstallationShowsTheStartingBalances) {
    Harness h;
    h.run(R"(expect ResourcesController.gold 500
expect ResourcesController.gem 20
expect ResourcesController.goldText 500
expect ResourcesController.gemText 20
expect ResourcesController.gemUpgradeText 20
expect ResourcesController.goldShopText 500
expect ResourcesController.gemShopText 20
expect store:Gold missing)");
}

// The refresh writes the text first and repairs the value after it, so the counter lags one
// refresh behind: -5 on the first, 0 on the second. The repair touches memory alone, and Gold
// stays missing until Save.
TEST(Resources, ANegativeBalanceIsShownOnceThenRepairedAndSavedLater) {
    Harness h;
    h.run(R"(set ResourcesController.gold -5
wait 2
expect ResourcesController.goldText -5
expect ResourcesController.gold 0
wait 2
expect ResourcesController.goldText 0
expect store:Gold missing
call ResourcesController.Save
expect store:Gold 0)");
}

TEST(Resources, ANegativeGemBalanceIsShownOnceThenRepairedAndSavedLater) {
    Harness h;
    h.run(R"(set ResourcesController.gem -3
wait 2
expect ResourcesController.gemText -3
expect ResourcesController.gemUpgradeText -3
expect ResourcesController.gemShopText -3
expect ResourcesController.gem 0
wait 2
expect ResourcesController.gemText 0
expect store:Gem missing
call ResourcesController.Save
expect store:Gem 0)");
}

// The two waits straddle one refresh: after 1 s the text is still the old 500, after 2.1 s it is
// 777. With the timescale at 0, this holds as long as the refresh runs on unscaled time.
TEST(Resources, CountersRefreshEveryTwoSecondsEvenWhileTheGameIsStopped) {
    Harness h;
    h.run(R"(set timescale 0
set ResourcesController.gold 777
wait 1
expect ResourcesController.goldText 500
wait 1.1
expect ResourcesController.goldText 777)");
}

// Gold is changed to 999 between pause and resume, so a write on resume would show up as 999. The
// store keeps 321 until the quit, which saves again.
TEST(Resources, PausingSavesBothBalancesAndResumingWritesNothing) {
    Harness h;
    h.run(R"(set ResourcesController.gold 321
set ResourcesController.gem 7
app pause
expect store:Gold 321
expect store:Gem 7
set ResourcesController.gold 999
app resume
expect store:Gold 321
app quit
expect store:Gold 999)");
}

TEST(Resources, GoldWrittenElsewhereIsWhatTheMainSceneShowsNextTime) {
    // The chest scene pays gold straight into the store while the main scene is away.
    Harness h;
    h.engine().loadScene("Chests");
    // Leaving the main scene saves its balances, so the change of scene has to be over before 1234
    // goes into the store. Otherwise that save would put the old gold on top of it.
    h.frames(1);
    h.run("set store:Gold 1234");
    h.engine().loadScene(0);
    h.enterMainScene();
    h.run("expect ResourcesController.gold 1234\nexpect ResourcesController.goldText 1234");
}

TEST(Resources, LeavingTheMainSceneKeepsWhatWasEarnedSinceTheLastSave) {
    Harness h;
    h.run("set ResourcesController.gold 4000");
    h.engine().loadScene("Battle");
    h.frames(1);
    ASSERT_EQ(h.read("scene"), "Battle");
    EXPECT_EQ(h.read("store:Gold"), "4000");
}

TEST(Resources, NoAutomaticSaveBeforeTheBalancesWereLoaded) {
    // Paused in the very frame the main scene appeared: its start has not run yet.
    Harness h(Harness::inLoader());
    // The value has to differ from the starting 500. If the pause saved balances that were not
    // loaded yet, the 800 would be overwritten and the last check would see it.
    h.store().setInt("Gold", 800);
    ASSERT_TRUE(h.game().runUntilScene("MainScene"));
    h.run("app pause");
    EXPECT_EQ(h.read("store:Gold"), "800");
}

}  // namespace
}  // namespace dw::test

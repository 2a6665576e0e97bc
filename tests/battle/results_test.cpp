// The result windows' claims: rewards, the record, the chest, where the claim leads, once.
#include <gtest/gtest.h>

#include "FightPlay.h"
#include "battle/AdsRaid.h"

namespace dw::test {
namespace {

// The gold, gems, wins and losses are amounts added to the balances the test seeds, while chest is
// the absolute value expected afterwards. The operation is console text placed after "AdsRaid.",
// so it may carry an argument, as in "VideoComplete true".
struct Claim {
    const char* name;
    const char* operation;
    int gold, gems, wins, losses, chest;
    const char* leadsTo;
    // GoogleTest finds this by argument-dependent lookup and prints the operation for a failing
    // case instead of the raw bytes of the struct.
    friend void PrintTo(const Claim& c, std::ostream* os) { *os << c.operation; }
};

class ResultClaims : public ::testing::TestWithParam<std::tuple<const char*, Claim>> {};

TEST_P(ResultClaims, PayTheirRewardAndRecordTheFight) {
    auto [fight, claim] = GetParam();
    Harness h;
    // The seeds all differ, so a reward credited to the wrong counter shows up. They are set
    // before the scene is entered because claims pay on the balances stored at that moment.
    // LoseRewardX2, for example, must end at 7000 gold, 56 gems and 8 losses.
    h.run("set ResourcesController.gold 1000\nset ResourcesController.gem 50\nset store:Winning 4\nset store:Losing 7\nset LevelManager.chest 0");
    enterScene(h, fight);
    h.run("set timescale 0\ncall AdsRaid." + std::string(claim.operation) + "\nframes 1");
    EXPECT_EQ(h.read("store:Gold"), std::to_string(1000 + claim.gold));
    EXPECT_EQ(h.read("store:Gem"), std::to_string(50 + claim.gems));
    EXPECT_EQ(h.read("store:Winning"), std::to_string(4 + claim.wins));
    EXPECT_EQ(h.read("store:Losing"), std::to_string(7 + claim.losses));
    EXPECT_EQ(h.read("LevelManager.chest"), std::to_string(claim.chest));
    // Every claim resumes the game; leaving without a claim changes nothing, not even that.
    EXPECT_EQ(h.read("timescale"), claim.operation == std::string("GoMainScene") ? "0" : "1");
    EXPECT_EQ(h.read("scene"), claim.leadsTo);
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores.
const Claim kClaims[] = {
    {"LoseClaim", "LoseClaim", 0, 0, 0, 1, 0, "Loader"},
    {"LoseVideoWatched", "VideoComplete true", 3000, 3, 0, 1, 0, "Loader"},
    {"LoseRewardX2", "LoseRewardX2", 6000, 6, 0, 1, 0, "Loader"},
    {"WinClaim", "WinClaim", 0, 10, 1, 0, 2, "Chests"},
    {"WinVideoWatched", "WinVideoComplete true", 0, 20, 1, 0, 3, "Chests"},
    {"WinClaimX3", "WinClaimX3", 0, 30, 1, 0, 4, "Chests"},
    {"GoMainScene", "GoMainScene", 0, 0, 0, 0, 0, "Loader"},
};
// Two fights times seven claims give 14 tests, named like BattleLoseClaim or RaidWinClaimX3.
INSTANTIATE_TEST_SUITE_P(BothFights, ResultClaims,
                         ::testing::Combine(::testing::Values("Battle", "Raid"), ::testing::ValuesIn(kClaims)),
                         [](const auto& c) { return std::string(std::get<0>(c.param)) + std::get<1>(c.param).name; });

TEST(ResultClaim, PaysTheBalancesStoredWhenTheFightBegan) {
    Harness h;
    h.run("set ResourcesController.gold 1000\nset ResourcesController.gem 50");  // saved as the main scene is left
    enterScene(h, "Raid");
    // The result is 1000 + 3000 = 4000, not 5 + 3000: a value written to the store during the
    // fight is overwritten by the claim.
    h.run("set store:Gold 5\ncall AdsRaid.VideoComplete true\nexpect store:Gold 4000\nexpect store:Gem 53");
}

TEST(ResultClaim, AVideoClosedEarlyPaysNothingAndLeavesTheWindow) {
    Harness h;
    enterScene(h, "Battle");
    // The fresh store has no Winning or Losing key, so "missing" proves that neither call recorded
    // a result.
    h.run("set timescale 0\ncall AdsRaid.VideoComplete false\ncall AdsRaid.WinVideoComplete false\nframes 1\n"
          "expect scene Battle\nexpect timescale 0\nexpect store:Losing missing\nexpect store:Winning missing");
}

TEST(ResultClaim, PaysOnceEvenWhenPressedAgainWhileTheSceneIsReplaced) {
    Harness h;
    h.run("set ResourcesController.gem 50");
    enterScene(h, "Battle");
    // No frame runs between the calls, so all four reach the same window. Only the first counts:
    // 50 + 30 = 80 gems, one win and chest 4.
    h.run("call AdsRaid.WinClaimX3\ncall AdsRaid.WinClaimX3\ncall AdsRaid.LoseRewardX2\ncall AdsRaid.WinVideoComplete true\n"
          "expect store:Gem 80\nexpect store:Winning 1\nexpect store:Losing missing\nexpect store:Gold 500\n"
          "expect LevelManager.chest 4");
}

TEST(ResultClaim, WithNoVideoTheNoticeShowsForTwoSecondsOfRealTimeWhileTheGameStaysStopped) {
    Harness h;
    enterScene(h, "Raid");
    // Scaled time stands still here, so a timer counting game time would never hide the notice.
    // The two waits bracket the limit: still shown at 1.9 seconds, gone at 2.05.
    h.run("ads none\nset timescale 0\ncall AdsRaid.LoseRewardedVideo\nexpect AdsRaid.notAds true\n"
          "wait 1.9\nexpect AdsRaid.notAds true\nwait 0.15\nexpect AdsRaid.notAds false\n"
          "expect timescale 0\nexpect scene Raid\nexpect store:Losing missing");
}

TEST(ResultClaim, AVideoWatchedToTheEndPaysTheVideoClaim) {
    Harness h;
    h.run("set ResourcesController.gem 50");
    enterScene(h, "Raid");
    // Unlike the table's direct call, the reward comes here through the advertisement itself: 50 +
    // 20 = 70 gems and chest 3.
    h.run("ads ready\nset timescale 0\ncall AdsRaid.WinRewardedVideo\nframes 2\nexpect AdsRaid.notAds false\n"
          "ads complete\nframes 3\nexpect store:Gem 70\nexpect LevelManager.chest 3\nexpect scene Chests");
}

TEST(ResultClaim, AVideoClosedEarlyLeavesTheWindowForAnotherChoice) {
    Harness h;
    enterScene(h, "Battle");
    // The claimed flag must stay false after the early close, otherwise the LoseClaim that follows
    // would be refused.
    h.run("ads ready\nset timescale 0\ncall AdsRaid.LoseRewardedVideo\nframes 2\nads close\nframes 3\n"
          "expect scene Battle\nexpect AdsRaid.claimed false\nexpect store:Losing missing\n"
          "call AdsRaid.LoseClaim\nframes 2\nexpect store:Losing 1");
}

TEST(ResultClaim, AVideoReportArrivingAfterAnotherClaimPaysNothing) {
    Harness h;
    h.run("set ResourcesController.gem 50");
    enterScene(h, "Battle");
    // WinClaim pays first, 50 + 10 = 60 gems and chest 2. If the late report were honoured, it
    // would show as more gems, a second win or chest 3.
    h.run("ads ready\ncall AdsRaid.WinRewardedVideo\nframes 2\ncall AdsRaid.WinClaim\nads complete\nframes 3\n"
          "expect store:Gem 60\nexpect store:Winning 1\nexpect LevelManager.chest 2\nexpect scene Chests");
}

}  // namespace
}  // namespace dw::test

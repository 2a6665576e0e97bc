// Consent, leaderboards and the rating prompt: the consent answer starts the advertising
// service and is kept; the leaderboard button signs in before it opens the leaderboards;
// the rating prompt comes only when the platform allows a request.
#include "platform/services/DesktopGameServices.h"
#include "platform/services/GameServices.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

TEST(Consent, ANewPlayerIsAskedAndEitherAnswerStartsTheServiceForGood) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Harness h(Harness::newPlayer());
        h.run("expect MobileAds.GDPRPopup true");
        EXPECT_FALSE(h.game().adverts().initialised());
        h.run(yes ? "call GDPR.YesButtonPressed" : "call GDPR.NoButtonPressed");
        h.run("expect MobileAds.GDPRPopup false");
        EXPECT_TRUE(h.game().adverts().initialised());
        EXPECT_EQ(h.game().adverts().consent(), std::optional<bool>(yes));
        h.restart();
        h.run("expect MobileAds.GDPRPopup false");
        EXPECT_TRUE(h.game().adverts().initialised());  // started at the scene's start this time
    }
}

/// Game services that write down what was asked of them.
struct RecordedServices : services::GameServices {
    void signIn(std::function<void(bool)> done) override {
        calls.push_back(done ? "sign in with handler" : "sign in");
        signedIn_ = true;
    }
    bool signedIn() const override { return signedIn_; }
    void showLeaderboards() override { calls.push_back(signedIn_ ? "leaderboards" : "leaderboards, signed out"); }
    std::vector<std::string> calls;
    bool signedIn_ = false;
};

TEST(Leaderboards, TheButtonSignsInBeforeItOpensTheLeaderboards) {
    RecordedServices recorded;
    Harness::Options options;
    options.gameServices = &recorded;
    Harness h(options);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"sign in"}));  // the scene's start
    recorded.signedIn_ = false;  // signed out meanwhile
    h.run("call GameServicesController.ShowLeaderboard");
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"sign in", "sign in", "leaderboards"}));
}

TEST(Leaderboards, TheDesktopScreenShowsTheRecordsTheGameKeeps) {
    Harness h;
    h.run("set store:CurrentLevel 12\nset store:levelDifficulty 3\nset store:Winning 4");
    h.run("call GameServicesController.ShowLeaderboard\nframes 1");
    ASSERT_NE(h.scene().find("LeaderboardsScreen"), nullptr);
    h.run("expect Text[RecordValue0].text 12\nexpect Text[RecordValue1].text 3\nexpect Text[RecordValue2].text 4");
    h.run("call ServicePanel.Close\nframes 1");
    EXPECT_EQ(h.scene().find("LeaderboardsScreen"), nullptr);
}

TEST(Rating, TheFirstRunsAskNothingThenOnceIn90Days) {
    Harness h;  // the first run
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    EXPECT_EQ(h.scene().find("RatingPrompt"), nullptr);  // refused: activating the panel does nothing
    h.run("call LevelManager.GetRewardLevel");
    for (int run = 2; run <= 4; ++run) h.restart();
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    ASSERT_NE(h.scene().find("RatingPrompt"), nullptr);
    h.run("call ServicePanel.Rate4\nframes 1\nexpect store:reviewAnswer 4\ncall LevelManager.GetRewardLevel");
    EXPECT_EQ(h.scene().find("RatingPrompt"), nullptr);

    h.wallSeconds += 89 * 86400;
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    EXPECT_EQ(h.scene().find("RatingPrompt"), nullptr);
    h.run("call LevelManager.GetRewardLevel");
    h.wallSeconds += 86400;
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    EXPECT_NE(h.scene().find("RatingPrompt"), nullptr);
}

}  // namespace
}  // namespace dw::test

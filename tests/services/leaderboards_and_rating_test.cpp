// Consent, leaderboards and the rating prompt: the consent answer starts the advertising
// service and is kept; the leaderboard button signs in before it opens the leaderboards;
// the rating prompt comes only when the platform allows a request.
#include "platform/engine/Widgets.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/GameServices.h"
#include "platform/services/SystemBrowser.h"
#include "support/Harness.h"
#include "window/PointerRouter.h"

#include <optional>
#include <utility>

namespace dw::test {
namespace {

// Drives consent, the privacy link, the leaderboard button and the rating prompt through a running
// game, mostly by text commands, then reads the services and the scene's objects to see what came
// of them. Where a test has to shape or log what the platform does, it puts its own browser or
// game services into the harness options before the harness is built. A restart starts the game
// again on what it has kept, which is how the consent answer and the count of runs are tested. The
// rating test moves the wall clock by hand.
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

class PrivacyLink : public ::testing::Test {
protected:
    static Harness::Options newPlayerOf(std::string site, services::SystemBrowser* browser = nullptr) {
        Harness::Options options = Harness::newPlayer();
        options.privacySite = std::move(site);
        // Null leaves the harness its own recording browser, which the tests read through
        // recordingBrowser().
        options.browser = browser;
        return options;
    }
    /// A press and release at the middle of a button, through the pop-up stack as a player's.
    void click(Harness& h, const std::string& button) {
        engine::Rect r = h.scene().find(button)->getComponent<engine::Button>()->rect;
        // The middle of the rectangle: x 100 and width 40 give 120.
        engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        pointer.press(h.engine(), at);
        // A frame runs after the press and another after the release, so the game handles the two
        // as separate events and has settled before the test looks at it.
        h.frames(1);
        pointer.release(h.engine(), at);
        h.frames(1);
    }
    // One router takes both halves of a click and serves all the clicks of a test.
    app::PointerRouter pointer;
};

TEST_F(PrivacyLink, OpensThePrivacyPageOfTheSiteSettingAndLeavesTheQuestionOpen) {
    // The setting has a port, a path and a query. The port 8443 has to survive in the opened
    // address, while the old path and the query give way to the path of the privacy page.
    Harness h(newPlayerOf("https://maker.example:8443/old/page?x=1"));
    click(h, "PolicyUrl");
    h.run(R"(expect browser:last https://maker.example:8443/privacy-policy/
expect browser:requests 1
expect MobileAds.policyNotice false
expect MobileAds.GDPRPopup true)");
    EXPECT_EQ(h.game().recordingBrowser().shown(), 1);
    EXPECT_FALSE(h.game().adverts().initialised()) << "the link answers nothing";
}

TEST_F(PrivacyLink, WithNoBrowserANoticeOverTheQuestionGivesTheAddress) {
    Harness h(newPlayerOf("http://127.0.0.1:8080"));
    // The browser is made to fail before the click, so the request itself reports the failure and
    // the notice opens at once.
    h.run("browser missing");
    click(h, "PolicyUrl");
    h.run(R"(expect MobileAds.policyNotice true
expect MobileAds.policyNoticeText No web browser was found. The page is at:)");
    EXPECT_EQ(h.scene().find("PolicyNoticeAddress")->getComponent<engine::Text>()->text, "http://127.0.0.1:8080/privacy-policy/");
    click(h, "GDPRYes");  // beneath the notice: not pressed
    EXPECT_FALSE(h.game().adverts().initialised());
    click(h, "PolicyNoticeOk");
    h.run("expect MobileAds.policyNotice false\nexpect MobileAds.GDPRPopup true");
    // The same button that did nothing beneath the notice answers the question now that the notice
    // is closed.
    click(h, "GDPRYes");
    EXPECT_TRUE(h.game().adverts().initialised());
}

TEST_F(PrivacyLink, NeverHandsTheBrowserAnAddressThatIsNotAWebPage) {
    // A file address is refused before it reaches the browser, so the count of shown pages stays 0
    // and the notice gives another text than for a missing browser.
    Harness h(newPlayerOf("file:///etc/passwd"));
    click(h, "PolicyUrl");
    h.run("expect MobileAds.policyNotice true\nexpect MobileAds.policyNoticeText This is not a web address:");
    EXPECT_EQ(h.game().recordingBrowser().shown(), 0);
}

/// A browser that takes every page, and learns afterwards that none could be shown when told so.
struct LateFailingBrowser : services::SystemBrowser {
    // Taking the failure also empties it, so one failure is told once. The test relies on this: a
    // value still present means that nobody has taken it.
    std::optional<services::BrowserOutcome> takeLateFailure() override { return std::exchange(failure, std::nullopt); }
    std::optional<services::BrowserOutcome> failure;

protected:
    // The request looks successful at first, so a notice can come only from a failure taken later.
    services::BrowserOutcome show(const std::string&) override { return services::BrowserOutcome::Opening; }
};

// The browser holds a single failure that does not say which request it belongs to. The link may
// therefore take it only while its own request is the newest one; otherwise it must leave it for
// whoever asked last.
TEST_F(PrivacyLink, AFailureLearntLaterIsToldForTheLinksOwnRequestOnly) {
    // Declared before the harness, which works with a pointer to it, so that it is destroyed after
    // the harness.
    LateFailingBrowser browser;
    Harness h(newPlayerOf("https://maker.example", &browser));
    h.run("call MobileAds.PolicyUrl\ncall Shop.TermsButton");  // the newest request is the shop's
    browser.failure = services::BrowserOutcome::NoOpener;
    h.frames(2);
    h.run("expect MobileAds.policyNotice false");
    EXPECT_TRUE(browser.failure.has_value()) << "the shop's failure was taken for the link's";

    // Now the link's request is the newest, and the failure left untaken above counts as its own.
    h.run("call MobileAds.PolicyUrl");
    h.frames(2);
    h.run(R"(expect MobileAds.policyNotice true
expect MobileAds.policyNoticeText No web browser was found. The page is at:)");
    EXPECT_FALSE(browser.failure.has_value());
}

/// Game services that write down what was asked of them.
struct RecordedServices : services::GameServices {
    // Notes whether a handler was passed but does not call it. The sign-in takes effect at once,
    // so a call that follows directly finds the player signed in.
    void signIn(std::function<void(bool)> done) override {
        calls.push_back(done ? "sign in with handler" : "sign in");
        signedIn_ = true;
    }
    bool signedIn() const override { return signedIn_; }
    // The entry tells the state at the moment of the call, so opening the leaderboards before
    // signing in would show in the log.
    void showLeaderboards() override { calls.push_back(signedIn_ ? "leaderboards" : "leaderboards, signed out"); }
    std::vector<std::string> calls;
    bool signedIn_ = false;
};

TEST(Leaderboards, TheButtonSignsInBeforeItOpensTheLeaderboards) {
    RecordedServices recorded;
    Harness::Options options;
    // The harness gets a pointer, so the recorder is declared first and outlives it.
    options.gameServices = &recorded;
    Harness h(options);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"sign in"}));  // the scene's start
    recorded.signedIn_ = false;                                        // signed out meanwhile
    h.run("call GameServicesController.ShowLeaderboard");
    // The list is compared whole, so a missing sign-in, a repeated one or a wrong order fails.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"sign in", "sign in", "leaderboards"}));
}

TEST(Leaderboards, TheDesktopScreenShowsTheRecordsTheGameKeeps) {
    Harness h;
    // Three different values, so that two rows in the wrong order cannot pass.
    h.run("set store:CurrentLevel 12\nset store:levelDifficulty 3\nset store:Winning 4");
    h.run("call GameServicesController.ShowLeaderboard\nframes 1");
    ASSERT_NE(h.scene().find("LeaderboardsScreen"), nullptr);
    h.run("expect Text[RecordValue0].text 12\nexpect Text[RecordValue1].text 3\nexpect Text[RecordValue2].text 4");
    h.run("call ServicePanel.Close\nframes 1");
    // Closing removes the screen from the scene instead of hiding it, which a search by name shows
    // a frame later.
    EXPECT_EQ(h.scene().find("LeaderboardsScreen"), nullptr);
}

// Two conditions are tested at their edges: the first run asks nothing while the fourth asks, and
// after a prompt 89 days are too few while 90 are enough.
TEST(Rating, TheFirstRunsAskNothingThenOnceIn90Days) {
    Harness h;  // the first run
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    EXPECT_EQ(h.scene().find("RatingPrompt"), nullptr);  // refused: activating the panel does nothing
    // Claiming the reward ends this pop-up, so that the next opening is a new occasion to ask.
    h.run("call LevelManager.GetRewardLevel");
    // Three restarts, for runs 2, 3 and 4, so the next opening happens in the fourth run.
    for (int run = 2; run <= 4; ++run) h.restart();
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    ASSERT_NE(h.scene().find("RatingPrompt"), nullptr);
    h.run("call ServicePanel.Rate4\nframes 1\nexpect store:reviewAnswer 4\ncall LevelManager.GetRewardLevel");
    EXPECT_EQ(h.scene().find("RatingPrompt"), nullptr);

    h.wallSeconds += 89 * 86400;
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    EXPECT_EQ(h.scene().find("RatingPrompt"), nullptr);
    h.run("call LevelManager.GetRewardLevel");
    // One more day makes exactly 90 since the prompt, 7,776,000 seconds, and that already counts
    // as enough.
    h.wallSeconds += 86400;
    h.run("call LevelManager.OpenPopUpLevelUp\nframes 1");
    EXPECT_NE(h.scene().find("RatingPrompt"), nullptr);
}

}  // namespace
}  // namespace dw::test

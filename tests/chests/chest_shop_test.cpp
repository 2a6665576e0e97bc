// The chest shop: four chests for gems, opened from the HUD through its PopUpOpen. A
// purchase stores the smaller gem balance before the chest scene is loaded; too few gems
// show the error notice and change nothing, and on screen such a chest takes no tap. The
// terms button asks the browser for the privacy policy.
#include "chests/Shop.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

void openShop(Harness& h) { h.run("call PopUpOpen[ShopButton].OpenMenu\nframes 1\nexpect timescale 0"); }

TEST(ChestShop, ShowsTheFourPrices) {
    Harness h;
    openShop(h);
    h.run(R"(expect Shop.luckyChestText 70
expect Shop.silverChestText 140
expect Shop.epicChestText 210
expect Shop.magicChestText 420
expect Shop.errorPopUp false
expect Shop.goldPopUp false)");
}

TEST(ChestShop, SixtyNineGemsBuyNoLuckyChest) {
    Harness h;
    openShop(h);
    h.run(R"(set ResourcesController.gem 69
call Shop.BuyLuckyChest
expect Shop.errorPopUp true
expect Shop.errorSound 1
expect Shop.buyOk 0
frames 1
expect scene MainScene
expect timescale 0
expect ResourcesController.gem 69
call Shop.ClosePopUp
expect Shop.errorPopUp false)");
}

TEST(ChestShop, SeventyGemsBuyTheLuckyChestAndTheBalanceIsStoredBeforeTheChestScene) {
    Harness h;
    openShop(h);
    h.run(R"(set ResourcesController.gem 70
call Shop.BuyLuckyChest
expect store:Gem 0
expect timescale 1
expect LevelManager.chest 1
expect Shop.buyOk 1
expect scene MainScene
frames 1
expect scene Chests)");
}

// On screen a chest the gems cannot buy is greyed and a tap on it does nothing: no notice,
// no sound, no gems spent; a chest they can buy answers the tap.
struct ChestOnSale {
    int number;
    int price;
};

class ChestButton : public ::testing::TestWithParam<ChestOnSale> {
protected:
    Harness h;
    engine::Button& button() {
        return *h.scene().find("ShopChest" + std::to_string(GetParam().number))->getComponent<engine::Button>();
    }
    engine::Button* tapped() {
        const engine::Rect r = button().rect;
        return engine::buttonAt(h.scene(), {r.x + r.w / 2, r.y + r.h / 2});
    }
};

TEST_P(ChestButton, IsGreyedAndTakesNoTapWhileTheGemsFallShort) {
    openShop(h);
    h.run("set ResourcesController.gem " + std::to_string(GetParam().price - 1));
    EXPECT_FALSE(button().available());
    EXPECT_EQ(tapped(), nullptr) << "the tap reached a chest the gems cannot buy";
    EXPECT_FALSE(button().press());
    h.run("expect Shop.errorPopUp false\nexpect Shop.errorSound 0\nexpect ResourcesController.gem " + std::to_string(GetParam().price - 1));

    h.run("set ResourcesController.gem " + std::to_string(GetParam().price));
    EXPECT_TRUE(button().available());
    ASSERT_EQ(tapped(), &button());
    EXPECT_TRUE(button().press());
    h.run("expect ResourcesController.gem 0\nexpect LevelManager.chest " + std::to_string(GetParam().number));
}

INSTANTIATE_TEST_SUITE_P(FourChests, ChestButton,
                         ::testing::Values(ChestOnSale{1, 70}, ChestOnSale{2, 140}, ChestOnSale{3, 210}, ChestOnSale{4, 420}),
                         [](const auto& testCase) { return "Chest" + std::to_string(testCase.param.number); });

// Each chest says what it gives and what a card of it costs, in the player's language and
// with the plural the count asks for ("32 карты", "13 карт").
struct ValueLabels {
    const char* language;
    const char* chest;  ///< the field prefix: "luckyChest", "silverChest", …
    const char* cards;
    const char* worth;
};

class ChestValueLabels : public ::testing::TestWithParam<ValueLabels> {};

TEST_P(ChestValueLabels, SayTheCardsAndTheGemsOfACard) {
    const ValueLabels& c = GetParam();
    Harness::Options options;
    options.language = c.language;
    Harness h(options);
    openShop(h);
    EXPECT_EQ(h.read("Shop." + std::string(c.chest) + "CardsText"), c.cards);
    EXPECT_EQ(h.read("Shop." + std::string(c.chest) + "WorthText"), c.worth);
}

INSTANTIATE_TEST_SUITE_P(Languages, ChestValueLabels,
                         ::testing::Values(ValueLabels{"en", "luckyChest", "10–13 cards", "6 gems a card"},
                                           ValueLabels{"en", "silverChest", "26–32 cards", "5 gems a card"},
                                           ValueLabels{"en", "magicChest", "95–130 cards", "4 gems a card"},
                                           ValueLabels{"ru", "luckyChest", "10–13 карт", "6 кристаллов за карту"},
                                           ValueLabels{"ru", "silverChest", "26–32 карты", "5 кристаллов за карту"},
                                           ValueLabels{"ru", "epicChest", "48–63 карты", "4 кристалла за карту"}),
                         [](const auto& testCase) { return std::string(testCase.param.language) + "_" + testCase.param.chest; });

// A chest the gems do not pay for shows greyed, and a click on it does nothing.
TEST(ChestShop, GreysTheChestsTheGemsDoNotPayFor) {
    Harness h;
    openShop(h);
    auto shown = [&](int gems) {
        h.run("set ResourcesController.gem " + std::to_string(gems));
        std::string available;
        for (int number = 1; number <= 4; ++number)
            available += h.scene().find("ShopChest" + std::to_string(number))->getComponent<engine::Button>()->available() ? 'o' : '-';
        return available;
    };
    EXPECT_EQ(shown(0), "----");
    EXPECT_EQ(shown(69), "----");
    EXPECT_EQ(shown(70), "o---");
    EXPECT_EQ(shown(209), "oo--");
    EXPECT_EQ(shown(420), "oooo");
    h.run("set ResourcesController.gem 150\npress ShopChest3\nexpect Shop.errorPopUp false\nexpect ResourcesController.gem 150");
}

// A tap in the very frame the panel opens, before the panel has started, is no free chest.
TEST(ChestShop, APurchaseInTheFrameThePanelOpensChargesTheFullPrice) {
    Harness h;
    h.run(R"(set ResourcesController.gem 100
call PopUpOpen[ShopButton].OpenMenu
call Shop.BuyLuckyChest
expect store:Gem 30
expect LevelManager.chest 1)");
}

struct PurchaseCase {
    const char* buy;
    int chest;
    int price;
};

class EveryPurchase : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(EveryPurchase, RecordsItsChestWhateverWasThereAndTakesItsPrice) {
    const PurchaseCase& c = GetParam();
    Harness h;
    openShop(h);
    h.run("set LevelManager.chest 9\nset ResourcesController.gem 1000\ncall Shop." + std::string(c.buy));
    EXPECT_EQ(h.read("LevelManager.chest"), std::to_string(c.chest));
    EXPECT_EQ(h.read("store:Gem"), std::to_string(1000 - c.price));
}

INSTANTIATE_TEST_SUITE_P(Chests, EveryPurchase,
                         ::testing::Values(PurchaseCase{"BuyLuckyChest", 1, 70}, PurchaseCase{"BuySilverChest", 2, 140},
                                           PurchaseCase{"BuyEpicChest", 3, 210}, PurchaseCase{"BuyMagicChest", 4, 420}),
                         [](const auto& param) { return std::string(param.param.buy); });

// The scene is replaced at the end of the frame: a double tap once paid twice for one chest.
TEST(ChestShop, ADoubleTapBuysOneChest) {
    Harness h;
    openShop(h);
    h.run(R"(set ResourcesController.gem 500
call Shop.BuyLuckyChest
call Shop.BuyMagicChest
expect store:Gem 430
expect ResourcesController.gem 430
expect LevelManager.chest 1
expect Shop.buyOk 1
frames 1
expect scene Chests)");
}

// The payment stays paid and the chest comes back to be opened (chest_resume_test.cpp).
TEST(ChestShop, APurchaseSurvivesARestartDuringTheChest) {
    TempDir data;
    Harness h(Harness::onDisk(data.path()));
    openShop(h);
    h.run("set ResourcesController.gem 300\ncall Shop.BuyEpicChest\nframes 1\nexpect scene Chests\napp restart");
    ASSERT_TRUE(h.game().runUntilScene("Chests"));
    EXPECT_EQ(h.read("store:Gem"), "90");
    EXPECT_EQ(h.read("LevelManager.chest"), "3");
}

Harness::Options withPrivacySite(std::string site) {
    Harness::Options options;
    options.privacySite = std::move(site);
    return options;
}

TEST(ChestShop, TheTermsButtonAsksTheBrowserForThePrivacyPolicyOfTheSiteSetting) {
    Harness h(withPrivacySite("https://maker.example:8443/old/page?x=1"));
    openShop(h);
    h.run(R"(expect browser:last none
call Shop.TermsButton
expect browser:last https://maker.example:8443/privacy-policy/
expect browser:requests 1
expect Shop.browserPopUp false)");
    EXPECT_EQ(h.game().recordingBrowser().shown(), 1);
}

TEST(ChestShop, NoBrowserIsANoticeWithTheAddress) {
    Harness h(withPrivacySite("http://127.0.0.1:8080"));
    openShop(h);
    h.run(R"(browser missing
call Shop.TermsButton
expect Shop.browserPopUp true
expect Shop.browserAddressText http://127.0.0.1:8080/privacy-policy/
expect Shop.errorSound 1
call Shop.BrowserClosePopUp
expect Shop.browserPopUp false)");
    EXPECT_EQ(h.read("Shop.browserText"), "No web browser was found. The page is at:");
}

class NotAWebSite : public ::testing::TestWithParam<const char*> {};

TEST_P(NotAWebSite, IsNeverHandedToTheBrowser) {
    Harness h(withPrivacySite(GetParam()));
    openShop(h);
    h.run("call Shop.TermsButton\nexpect Shop.browserPopUp true");
    EXPECT_EQ(h.game().recordingBrowser().shown(), 0);
    EXPECT_EQ(h.read("Shop.browserText"), "This is not a web address:");
}

INSTANTIATE_TEST_SUITE_P(Sites, NotAWebSite,
                         ::testing::Values("", "file:///etc/passwd", "javascript:alert(1)", "ftp://maker.example",
                                           "--help", "maker.example"));

}  // namespace
}  // namespace dw::test

namespace dw::test {
namespace {

// With no privacy_url the page is the game's own web server's, like the time.
TEST(ChestShop, ThePrivacyPolicyIsOnTheTimeServerUnlessASiteIsSet) {
    Harness::Options options;
    options.timeEndpoint = "";  // the game's own server on a free loopback port
    Harness h(options);
    h.run("call PopUpOpen[ShopButton].OpenMenu\ncall Shop.TermsButton");
    EXPECT_EQ(h.read("browser:last"), h.game().timeEndpoint() + "/privacy-policy/");
    EXPECT_EQ(h.read("browser:last").rfind("http://127.0.0.1:", 0), 0u) << h.read("browser:last");
}

}  // namespace
}  // namespace dw::test

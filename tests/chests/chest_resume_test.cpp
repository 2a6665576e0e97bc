// A chest paid for or won stays in the save until its last card is shown: a game quit or
// restarted mid-opening comes back to the chest scene, shows only the cards still to come,
// and everything paid is delivered exactly once.
#include <gtest/gtest.h>

#include "ChestPlay.h"
#include "chests/Shop.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

constexpr int kGold = 7;  // each test card's gold
constexpr int kMagicCards = 6;

struct Leaving {
    const char* name;
    const char* script;
    int shownBefore;  ///< cards shown when the game goes
    friend void PrintTo(const Leaving& l, std::ostream* os) { *os << l.name; }
};

class ChestResume : public ::testing::TestWithParam<Leaving> {
protected:
    /// Runs into the chest scene and gives its magic chest the test's gold cards.
    void intoTheChestScene() {
        ASSERT_TRUE(h.game().runUntilScene("Chests"));
        registerGoldCard(h, "TestGold7", kGold);
        fillSlots(h, 4, {"TestGold7"});
    }
    TempDir folder;
    Harness h{Harness::onDisk(folder.path())};
};

TEST_P(ChestResume, ShowsOnlyTheRestOnceAndEverythingPaidIsDeliveredOnce) {
    const Leaving& leaving = GetParam();
    h.run("set ResourcesController.gem 1000\ncall Shop.BuyMagicChest");
    const std::string gemsLeft = std::to_string(1000 - Shop::kMagicChestPrice);
    EXPECT_EQ(h.read("store:Gem"), gemsLeft);
    EXPECT_EQ(h.read("store:pendingChest"), "4");  // kept from the frame of the payment
    intoTheChestScene();
    ASSERT_TRUE(runUntil(h, [&] { return cardsShown(h) == leaving.shownBefore; }));
    EXPECT_EQ(h.read("store:Gold"), std::to_string(500 + leaving.shownBefore * kGold));

    h.run(leaving.script);
    intoTheChestScene();
    ASSERT_TRUE(runUntil(h, [&] { return h.read("MagicChest.buttonClaim") == "true"; }));
    EXPECT_EQ(cardsShown(h), kMagicCards - leaving.shownBefore) << "only the rest is shown";
    EXPECT_EQ(h.read("store:Gold"), std::to_string(500 + kMagicCards * kGold));
    EXPECT_EQ(h.read("store:Gem"), gemsLeft) << "paid once";

    h.run("app restart");  // the chest is open now: nothing is left to resume
    ASSERT_TRUE(h.game().runUntilScene("MainScene"));
    EXPECT_EQ(h.read("store:Gold"), std::to_string(500 + kMagicCards * kGold));
}

INSTANTIATE_TEST_SUITE_P(MidOpening, ChestResume,
                         ::testing::Values(Leaving{"QuitBeforeTheFirstCard", "app quit\napp restart", 0},
                                           Leaving{"QuitAfterTwoCards", "app quit\napp restart", 2},
                                           Leaving{"RestartAfterFiveCards", "app restart", 5}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ChestKeeping, AChestOfAClaimedMissionOrVictoryIsKeptInTheFrameOfTheClaim) {
    Harness h;
    h.run("set LevelManager.chest 0");
    h.engine().loadScene("Battle");
    ASSERT_TRUE(h.game().runUntilScene("Battle"));
    h.run("set timescale 0\ncall AdsRaid.WinClaimX3\nexpect store:pendingChest 4\nexpect store:pendingChestCardsShown 0");
}

TEST(ChestKeeping, AKeptNumberThatNamesNoChestLeadsBackOnceAndIsForgotten) {
    Harness h;
    h.run("set store:pendingChest 9\napp restart");
    ASSERT_TRUE(h.game().runUntilScene("Chests"));
    h.wait(1.1);
    h.run("expect ChestCreate.continueButton true\nexpect store:pendingChest 0\ncall ChestCreate.MainScene");
    ASSERT_TRUE(h.game().runUntilScene("MainScene"));
}

}  // namespace
}  // namespace dw::test

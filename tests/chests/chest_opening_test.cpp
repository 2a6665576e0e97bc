// The chest scene: a second of real time after it starts the chest of the chest number is
// shown; its cards come 1.5 s apart in game time, each granting as it appears, and the
// claim button 1.0 s after the last card leads back through the loader to the main scene.
#include "ChestPlay.h"
#include "core/SaveKeys.h"

namespace dw::test {
namespace {

// `opener` does double duty: it prefixes the keys read from the harness, as in "BossChest.slots",
// and names the test case.
struct ChestCase {
    int number;
    const char* opener;
    int cards;
};

class EveryChest : public ::testing::TestWithParam<ChestCase> {};

TEST_P(EveryChest, RevealsItsCardsOnTheTimetableWithTheirSounds) {
    const ChestCase& c = GetParam();
    const std::string opener = c.opener;
    Harness h;
    enterChests(h, c.number);
    // The wait ends just short of the real second, when all four chests must still be hidden. The
    // 0.2 s limit below then allows 12 more frames, so a chest that comes late fails as well as
    // one that comes early.
    h.wait(0.95);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(h.read("ChestCreate.chest" + std::to_string(n)), "false");
    ASSERT_TRUE(runUntil(
        h, [&] { return h.read("ChestCreate.chest" + std::to_string(c.number)) == "true"; }, 0.2));
    // Every later moment is measured from this frame in game time, so the slack in the real-time
    // wait doesn't shift the card checks.
    const double shownAt = h.engine().time();
    EXPECT_EQ(h.read(opener + ".opening"), "1");
    EXPECT_EQ(h.read(opener + ".slots"), std::to_string(c.cards));

    for (int card = 1; card <= c.cards; ++card) {
        // Each card is bracketed by 0.05 s on both sides: card 2 must be absent 2.95 s after the
        // chest is shown and present at 3.05 s.
        runToGameTime(h, shownAt + 1.5 * card - 0.05);
        EXPECT_EQ(cardsShown(h), card - 1) << "just before card " << card;
        runToGameTime(h, shownAt + 1.5 * card + 0.05);
        EXPECT_EQ(cardsShown(h), card) << "just after card " << card;
        // The first card counts on openCard1 and each later one on openCard2, so after card 3 they
        // read 1 and 2.
        EXPECT_EQ(h.read(opener + ".openCard1"), "1");
        EXPECT_EQ(h.read(opener + ".openCard2"), std::to_string(card - 1));
        EXPECT_EQ(h.read(opener + ".buttonClaim"), "false");
    }
    // With 3 cards the button is due at 4.5 + 1.0 = 5.5 s, with 6 cards at 10 s.
    const double claimAt = shownAt + 1.5 * c.cards + 1.0;
    runToGameTime(h, claimAt - 0.05);
    EXPECT_EQ(h.read(opener + ".buttonClaim"), "false");
    runToGameTime(h, claimAt + 0.05);
    EXPECT_EQ(h.read(opener + ".buttonClaim"), "true");
    EXPECT_EQ(cardsShown(h), c.cards);
    EXPECT_EQ(h.read("ChestCreate.assetProblem"), "");  // the shipped chests are sound

    h.run("call ChestCreate.MainScene\nframes 1\nexpect scene Loader");
    EXPECT_TRUE(h.game().runUntilScene("MainScene", 5));
}

INSTANTIATE_TEST_SUITE_P(ByNumber, EveryChest,
                         ::testing::Values(ChestCase{1, "BossChest", 3}, ChestCase{2, "SilverChest", 4},
                                           ChestCase{3, "EpicChest", 5}, ChestCase{4, "MagicChest", 6}),
                         [](const auto& param) { return std::string(param.param.opener); });

TEST(ChestOpening, TheChestComesAfterARealSecondEvenWhenTheGameWasStopped) {
    Harness h;
    h.run("set timescale 0");
    enterChests(h, 2);
    h.frames(1);  // the scene's starts
    EXPECT_EQ(h.read("timescale"), "1");
    h.wait(1.02);
    EXPECT_EQ(h.read("ChestCreate.chest2"), "true");
    // 1.6 s lies between the first card at 1.5 s and the second at 3.0 s, so exactly one is out.
    h.wait(1.6);
    EXPECT_EQ(cardsShown(h), 1);
}

TEST(ChestOpening, ASlotOfOneTemplateAlwaysYieldsItAndEachCardGrantsAsItAppears) {
    Harness h;
    registerGoldCard(h, "TestGold7", 7);
    enterChests(h, 4);
    // The slots belong to the scene's chest object, so they can be filled only once the scene is
    // loaded, and must be before the first card is drawn.
    fillSlots(h, 4, {"TestGold7"});
    ASSERT_TRUE(runUntil(h, [&] { return h.read("MagicChest.buttonClaim") == "true"; }));
    EXPECT_EQ(cardsShown(h), 6);
    EXPECT_EQ(h.read("store:Gold"), std::to_string(500 + 6 * 7));
    for (engine::Object* card : h.scene().findWithTag("Card")) EXPECT_NE(card->getComponent<CardRewardGold>(), nullptr);
}

TEST(ChestOpening, LeavingDuringTheRevealKeepsTheCardsAlreadyShown) {
    Harness h;
    registerGoldCard(h, "TestGold7", 7);
    enterChests(h, 3);
    fillSlots(h, 3, {"TestGold7"});
    // The condition is checked every frame and cards come 1.5 s apart, so the count of 2 can't be
    // skipped.
    ASSERT_TRUE(runUntil(h, [&] { return cardsShown(h) == 2; }));
    h.restart();  // the application is closed and started again
    // A new game holds 500 gold, so two cards of 7 make 514; the unshown three add nothing.
    EXPECT_EQ(h.read("ResourcesController.gold"), std::to_string(500 + 2 * 7));
    EXPECT_EQ(h.read("scene"), "MainScene");
}

TEST(ChestOpening, TheClaimLeadsBackAndTheTowerScreenShowsTheNewCards) {
    Harness h;
    h.engine().registerTemplate("TestDamage3", [](engine::Scene& scene, engine::Object* parent) -> engine::Object& {
        engine::Object& card = scene.createObject("Card", parent);
        card.setTag("Card");
        card.addComponent<CardReward>().damage = 3;
        return card;
    });
    enterChests(h, 1);
    // The boss chest has three slots, so three cards of 3 damage give the 9 expected below.
    fillSlots(h, 1, {"TestDamage3"});
    ASSERT_TRUE(runUntil(h, [&] { return h.read("BossChest.buttonClaim") == "true"; }));
    // A double press grants nothing more and leaves once.
    h.run("call ChestCreate.MainScene\ncall ChestCreate.MainScene\nframes 1\nexpect scene Loader");
    ASSERT_TRUE(h.game().runUntilScene("MainScene", 5));
    h.frames(1);
    h.run("expect store:currentDamageCard 9\nexpect UpgradeTower.currentDamageCard 9");
    // `rfind` from position 0 matches only at the start of the text; what follows the slash is
    // left unchecked.
    EXPECT_EQ(h.read("UpgradeTower.damageCardText").rfind("9/", 0), 0u) << h.read("UpgradeTower.damageCardText");
}

class NoSuchChest : public ::testing::TestWithParam<int> {};

// A number that names no chest once left the player in the chest scene for good.
TEST_P(NoSuchChest, ShowsNoChestGrantsNothingAndOffersAWayBack) {
    Harness h;
    enterChests(h, GetParam());
    // 900 differs from a new game's 500, so both a grant and a reset of the balance would show.
    h.run("set store:Gold 900");
    // The longest chest needs about 1 + 6 * 1.5 + 1 = 11 s, so 12 s would reveal any card.
    h.wait(12);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(h.read("ChestCreate.chest" + std::to_string(n)), "false");
    EXPECT_EQ(cardsShown(h), 0);
    EXPECT_EQ(h.read("ChestCreate.continueButton"), "true");
    EXPECT_EQ(h.read("store:Gold"), "900");
    // A tower card stores all five counters, zeros included, so a missing key shows that none was
    // granted.
    EXPECT_EQ(h.read("store:currentDamageCard"), "missing");
    h.run("call ChestCreate.MainScene\nframes 1\nexpect scene Loader");
    EXPECT_TRUE(h.game().runUntilScene("MainScene", 5));
}

// 0 and 5 are the nearest numbers on either side of the valid range.
INSTANTIATE_TEST_SUITE_P(OutsideOneToFour, NoSuchChest, ::testing::Values(0, 5, -1));

}  // namespace
}  // namespace dw::test

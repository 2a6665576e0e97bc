// The five card grants: each adds its amounts the moment its object becomes active. Tower
// and army cards add to the upgrade screens' counters and store them all; gold, gem and
// energy cards change only the stored balance. The cards are shown in the chest scene,
// where no balance owner runs.
#include "ChestPlay.h"
#include "chests/CardArmy.h"
#include "chests/CardRewardEnergy.h"
#include "chests/CardRewardGem.h"
#include "core/GameState.h"

namespace dw::test {
namespace {

class CardGrants : public ::testing::Test {
protected:
    CardGrants() { enterChests(h, 0); }  // the chest scene, showing no chest of its own

    template <class Card>
    Card& show(const std::function<void(Card&)>& amounts) {
        engine::Object& object = h.scene().createObject("TestCard");
        Card& card = object.addComponent<Card>();
        amounts(card);
        h.scene().wakeNewObjects();
        return card;
    }

    Harness h;
};

struct BalanceCase {
    const char* name;
    const char* key;
    const char* stored;  ///< before the card; "none" for a new game
    int amount;
    const char* after;
};

class BalanceCards : public CardGrants, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceCards, AddToTheStoredBalanceOnly) {
    const BalanceCase& c = GetParam();
    if (std::string(c.stored) != "none") h.run(std::string("set store:") + c.key + " " + c.stored);
    const std::string key = c.key;
    const int goldBefore = h.state().ResourcesController.gold, gemBefore = h.state().ResourcesController.gem;
    const int energyBefore = h.state().PvPManager.energy;
    if (key == "Gold") show<CardRewardGold>([&](auto& card) { card.amount = c.amount; });
    if (key == "Gem") show<CardRewardGem>([&](auto& card) { card.amount = c.amount; });
    if (key == "Energy") show<CardRewardEnergy>([&](auto& card) { card.amount = c.amount; });
    EXPECT_EQ(h.read("store:" + key), c.after);
    EXPECT_EQ(h.state().ResourcesController.gold, goldBefore);
    EXPECT_EQ(h.state().ResourcesController.gem, gemBefore);
    EXPECT_EQ(h.state().PvPManager.energy, energyBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceCards,
    ::testing::Values(BalanceCase{"GoldOnANewGame", "Gold", "none", 1000, "1500"},
                      BalanceCase{"GemOnANewGame", "Gem", "none", 5, "25"},
                      BalanceCase{"EnergyOnANewGame", "Energy", "none", 5, "105"},
                      BalanceCase{"GemOnStoredGems", "Gem", "30", 10, "40"},
                      BalanceCase{"EnergyHoweverLargeTheStore", "Energy", "2000000", 25, "2000025"},
                      // A sum past the largest stored number once turned negative, and the
                      // balance was then repaired to 0: it stops at the largest instead.
                      BalanceCase{"GoldAtTheLargestNumber", "Gold", "2147483000", 1000, "2147483647"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CardGrants, ABundleOfTowerCardsRaisesItsCountersAndStoresAllFive) {
    h.state().UpgradeTower.currentDamageCard = 4;
    h.state().UpgradeTower.currentIncomeCard = 2;
    show<CardReward>([](CardReward& card) { card.damage = 3; });
    h.run(R"(expect UpgradeTower.currentDamageCard 7
expect store:currentDamageCard 7
expect store:currentSpeedCard 0
expect store:currentBulletCard 0
expect store:currentBuilderCard 0
expect store:currentIncomeCard 2)");

    show<CardReward>([](CardReward& card) {
        card.builder = 1;
        card.attackSpeed = 2;
        card.bullet = 5;
        card.income = 1;
    });
    h.run(R"(expect store:currentDamageCard 7
expect store:currentSpeedCard 2
expect store:currentBulletCard 5
expect store:currentBuilderCard 1
expect store:currentIncomeCard 3
expect UpgradeTower.currentBuilderCard 1)");
}

TEST_F(CardGrants, AnArmyCardRaisesItsTypesCounterAndStoresAllFour) {
    h.state().UpgradeArmy.currentArmy3Card = 6;
    show<CardArmy>([](CardArmy& card) { card.army2 = 4; });
    h.run(R"(expect UpgradeArmy.currentArmy2Card 4
expect store:currentArmy1Card 0
expect store:currentArmy2Card 4
expect store:currentArmy3Card 6
expect store:currentArmy4Card 0)");
}

TEST_F(CardGrants, ACardShownAgainGrantsAgain) {
    auto& card = show<CardRewardGold>([](auto& gold) { gold.amount = 1000; });
    card.object().setActive(false);
    card.object().setActive(true);
    EXPECT_EQ(h.read("store:Gold"), "2500");
    EXPECT_EQ(h.read("CardRewardGold.allGold"), "2500");
}

}  // namespace
}  // namespace dw::test

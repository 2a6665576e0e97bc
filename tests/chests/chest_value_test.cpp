// What a chest on sale is worth: the upgrade cards its slots give and the gems a card of it
// costs, and the rule that keeps them usable: an upgrade asks about a quarter of a gem for
// every card, so a player who buys a chest with a tenth of its price to spare can use every
// card it gives, whatever the levels of its tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "chests/ChestValue.h"
#include "chests/Shop.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/LevelTables.h"
#include "upgrades/UpgradeArmy.h"
#include "upgrades/UpgradeTower.h"

namespace dw::test {
namespace {

using content::LevelTables;
using content::testing::sourceAssets;

CardTemplate card(std::string grant, std::vector<std::pair<std::string, std::int32_t>> amounts) {
    return {std::move(grant), "picture", std::move(amounts)};
}

struct RangeCase {
    const char* what;
    std::vector<std::vector<CardTemplate>> slots;
    CardRange expected;
};

class ChestCards : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChestCards, AddEachSlotsPoorestAndRichestDraw) {
    ChestContent content;
    content.chests[1] = GetParam().slots;
    EXPECT_EQ(upgradeCardsOf(content, 2), GetParam().expected);
    EXPECT_EQ(upgradeCardsOf(content, 1), (CardRange{0, 0})) << "another chest's slots are not counted";
}

INSTANTIATE_TEST_SUITE_P(
    Slots, ChestCards,
    ::testing::Values(
        RangeCase{"a bundle counts every track", {{card("CardReward", {{"damage", 2}, {"builder", 2}, {"income", 1}})}}, {5, 5}},
        RangeCase{"army cards count", {{card("CardArmy", {{"army1", 3}, {"army4", 3}})}}, {6, 6}},
        RangeCase{"gold, gems and energy are no cards",
                  {{card("CardArmy", {{"army2", 6}}), card("CardRewardGold", {{"gold", 500}}),
                    card("CardRewardGem", {{"gem", 5}}), card("CardRewardEnergy", {{"energy", 5}})}},
                  {0, 6}},
        RangeCase{"slots add up",
                  {{card("CardReward", {{"damage", 1}})}, {card("CardReward", {{"bullet", 4}}), card("CardArmy", {{"army3", 9}})}},
                  {5, 10}},
        RangeCase{"no slots", {}, {0, 0}}),
    [](const auto& testCase) {
        std::string name = testCase.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(ChestValue, AShopChestsCardsAndTheGemsOfACard) {
    struct Case {
        std::int32_t price;
        CardRange cards;
        std::int32_t gemsACard;
    };
    for (const Case& c : {Case{70, {10, 13}, 6}, Case{420, {95, 130}, 4}, Case{140, {26, 32}, 5}, Case{1, {10, 10}, 1},
                          Case{70, {0, 0}, 70}})
        EXPECT_EQ(gemsPerCard(c.price, c.cards), c.gemsACard) << c.price << " gems for " << c.cards.fewest << "–" << c.cards.most;
}

// --- The shipped prices ----------------------------------------------------------------

/// One upgrade track as its tables price it: the cards and gems of each level and, for the
/// tracks that level by experience (the builder, the army), the upgrades a level lasts.
struct PricedTrack {
    std::string tables;
    std::string cardTable;
    std::string gemTable;
    int limit;
    LevelTables loaded;

    int upgradesAt(int level) const {
        if (!loaded.has("XP")) return 1;
        const int entered = level <= 1 ? 0 : loaded.valueInt("XP", level - 1);
        return std::max(1, loaded.valueInt("XP", level) - entered);
    }

    /// The gems `cards` cards of this track ask when spent from `level` on: every upgrade
    /// they complete, and the share of the next that the rest cover. Cards past the limit
    /// buy nothing and ask nothing.
    double gemsToUse(int level, double cards) const {
        double gems = 0;
        for (int left = upgradesAt(level); cards > 0 && level < limit;) {
            const double cardPrice = loaded.valueInt(cardTable, level), gemPrice = loaded.valueInt(gemTable, level);
            if (cards < cardPrice) return gems + gemPrice * cards / cardPrice;
            gems += gemPrice;
            cards -= cardPrice;
            if (--left == 0) left = upgradesAt(++level);
        }
        return gems;
    }
};

/// The tracks by the amount a card names them with.
std::map<std::string, PricedTrack> shippedTracks() {
    std::map<std::string, PricedTrack> tracks{
        {"damage", {"tower_damage", "nextLevelDamageCard", "nextLevelDamageGem", UpgradeTower::kDamageLimit, {}}},
        {"attackSpeed", {"tower_attack_speed", "nextLevelSpeedCard", "nextLevelSpeedGem", UpgradeTower::kAttackSpeedLimit, {}}},
        {"bullet", {"tower_bullet", "nextLevelBulletCard", "nextLevelBulletGem", UpgradeTower::kBulletLimit, {}}},
        {"builder", {"tower_builder", "nextLevelBuilderCard", "nextLevelBuilderGem", UpgradeTower::kBuilderLimit, {}}},
        {"income", {"tower_income", "nextLevelIncomeCard", "nextLevelIncomeGem", UpgradeTower::kIncomeLimit, {}}},
    };
    for (int type = 1; type <= 4; ++type) {
        const std::string n = std::to_string(type);
        tracks["army" + n] = {"army" + n, "nextLevelArmyCard", "nextLevelArmyGem", UpgradeArmy::kLevelLimit, {}};
    }
    for (auto& [field, track] : tracks) {
        auto loaded = LevelTables::load(sourceAssets() / "tables" / (track.tables + ".json"));
        if (auto* tables = std::get_if<LevelTables>(&loaded)) track.loaded = std::move(*tables);
        else ADD_FAILURE() << track.tables << ": " << std::get<content::LoadProblem>(loaded).message;
    }
    return tracks;
}

// An upgrade asks a quarter of a gem for every card it asks (rounded, at least one gem):
// cards, not gems, hold an upgrade back, and the gems left over buy chests.
TEST(UpgradePrices, AskAQuarterOfAGemACardAtEveryLevelOfEveryTrack) {
    for (const auto& [field, track] : shippedTracks())
        for (int level = 1; level <= track.limit; ++level) {
            const int cards = track.loaded.valueInt(track.cardTable, level);
            const int gems = track.loaded.valueInt(track.gemTable, level);
            ASSERT_GE(cards, 1) << field << " level " << level;
            ASSERT_EQ(gems, std::max(1, (cards + 2) / 4)) << field << " level " << level << ": " << cards << " cards";
        }
}

constexpr std::int32_t kPrices[] = {Shop::kLuckyChestPrice, Shop::kSilverChestPrice, Shop::kEpicChestPrice,
                                    Shop::kMagicChestPrice};

struct PurchaseCase {
    int chest;
    int trackLevel;  ///< every track at this level (a track's last level below its limit at most)
};

class ABoughtChest : public ::testing::TestWithParam<PurchaseCase> {};

// The player holds the chest's price and a tenth of it more; having bought the chest, the
// tenth left pays the gems of every card the chest's richest draw gives.
TEST_P(ABoughtChest, GivesCardsTheGemsLeftCanUse) {
    static const std::map<std::string, PricedTrack> tracks = shippedTracks();  // loaded once for every case
    const PurchaseCase& c = GetParam();
    const std::int32_t price = kPrices[c.chest - 1];
    const std::int32_t held = price + price / 10;  // a tenth more, in whole gems
    const std::int32_t gemsLeft = held - price;

    auto levelOf = [&](const PricedTrack& track) { return std::min(c.trackLevel, track.limit - 1); };
    auto gemsAsked = [&](const CardTemplate& drawn) {
        double gems = 0;
        for (const auto& [field, amount] : drawn.amounts)
            if (auto it = tracks.find(field); it != tracks.end())
                gems += it->second.gemsToUse(levelOf(it->second), amount);
        return gems;
    };
    std::map<std::string, double> cardsDrawn;
    for (const auto& slot : ChestContent::builtIn().chests[static_cast<size_t>(c.chest - 1)]) {
        const CardTemplate& richest = *std::max_element(
            slot.begin(), slot.end(), [&](const CardTemplate& a, const CardTemplate& b) { return gemsAsked(a) < gemsAsked(b); });
        for (const auto& [field, amount] : richest.amounts)
            if (tracks.count(field)) cardsDrawn[field] += amount;
    }
    double gemsToUse = 0;
    for (const auto& [field, cards] : cardsDrawn) gemsToUse += tracks.at(field).gemsToUse(levelOf(tracks.at(field)), cards);

    EXPECT_GT(gemsToUse, 0) << "the chest gives upgrade cards";
    EXPECT_LE(gemsToUse, gemsLeft) << "chest " << c.chest << " with every track at level " << c.trackLevel;
}

INSTANTIATE_TEST_SUITE_P(Levels, ABoughtChest,
                         ::testing::Values(PurchaseCase{1, 1}, PurchaseCase{1, 3}, PurchaseCase{1, 9}, PurchaseCase{1, 60},
                                           PurchaseCase{2, 1}, PurchaseCase{2, 5}, PurchaseCase{2, 40}, PurchaseCase{3, 1},
                                           PurchaseCase{3, 8}, PurchaseCase{3, 99}, PurchaseCase{4, 1}, PurchaseCase{4, 2},
                                           PurchaseCase{4, 30}, PurchaseCase{4, 999}),
                         [](const auto& testCase) {
                             return "chest" + std::to_string(testCase.param.chest) + "_level" +
                                    std::to_string(testCase.param.trackLevel);
                         });

}  // namespace
}  // namespace dw::test

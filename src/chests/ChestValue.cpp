// The upgrade cards a chest gives and the gems its price asks for each.
#include "chests/ChestValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dw {

namespace {
bool givesUpgradeCards(const CardTemplate& card) { return card.grant == "CardReward" || card.grant == "CardArmy"; }

// A card's worth is the sum of its amounts, so amounts of 3 and 2 count as 5; other grants count
// as 0.
std::int32_t upgradeCards(const CardTemplate& card) {
    if (!givesUpgradeCards(card)) return 0;
    std::int32_t cards = 0;
    for (const auto& [field, amount] : card.amounts) cards += amount;
    return cards;
}
}  // namespace

CardRange upgradeCardsOf(const ChestContent& content, int number) {
    CardRange range;
    if (number < 1 || number > ChestContent::kChests) return range;
    for (const auto& slot : content.chests[static_cast<std::size_t>(number - 1)]) {
        // A slot whose templates give 0, 2 and 5 upgrade cards adds 0 to the fewest and 5 to the
        // most.
        std::int32_t poorest = std::numeric_limits<std::int32_t>::max(), richest = 0;
        for (const CardTemplate& card : slot) {
            poorest = std::min(poorest, upgradeCards(card));
            richest = std::max(richest, upgradeCards(card));
        }
        // Without this skip an empty slot would add the largest 32-bit number to the fewest.
        if (slot.empty()) continue;
        range.fewest += poorest;
        range.most += richest;
    }
    return range;
}

std::int32_t gemsPerCard(std::int32_t price, CardRange cards) {
    // The sum is made in double, which keeps the half: 10 to 13 cards give 11.5, and a price of 70
    // comes to 6.09, rounded to 6.
    const double middle = (static_cast<double>(cards.fewest) + cards.most) / 2;
    if (middle <= 0) return price;
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(price / middle)));
}

}  // namespace dw

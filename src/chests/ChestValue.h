#pragma once
// What a chest on sale is worth to a player comparing them: the upgrade cards it gives (tower
// and army cards, the fewest and the most its slots can draw) and the gems its price asks
// for each of them on average. Gold, gems and energy cards are not counted.
#include <cstdint>

#include "chests/ChestContent.h"

namespace dw {

struct CardRange {
    std::int32_t fewest = 0;
    std::int32_t most = 0;

    bool operator==(const CardRange&) const = default;
};

/// The upgrade cards of chest `number` (1 to 4): each slot adds its poorest and its richest draw.
CardRange upgradeCardsOf(const ChestContent& content, int number);

/// The gems a card of `cards` costs at `price`, on the middle of the range, rounded to the
/// nearest whole gem (at least 1); the price itself when the chest gives no cards.
std::int32_t gemsPerCard(std::int32_t price, CardRange cards);

}  // namespace dw

#pragma once
// What a unit of each army type (1 to 4) costs in battle energy. The computer opponent of
// a battle pays the player's battle prices.
#include <array>
#include <cstddef>
#include <cstdint>

namespace dw::battle {

inline constexpr int kUnitTypes = 4;
inline constexpr std::array<std::int32_t, kUnitTypes> kBattleCosts = {10, 15, 20, 25};
inline constexpr std::array<std::int32_t, kUnitTypes> kRaidCosts = {10, 20, 40, 60};
/// The names of the units of each type on the field, on either side.
inline constexpr std::array<const char*, kUnitTypes> kUnitNames = {"Tiger", "Serenity", "Falcon", "Prometheus"};

/// The price of `type` (1 to 4) in `costs`; types outside 1 to 4 cannot be bought.
constexpr std::int32_t costOf(const std::array<std::int32_t, kUnitTypes>& costs, int type) {
    return type >= 1 && type <= kUnitTypes ? costs[static_cast<std::size_t>(type - 1)] : INT32_MAX;
}

}  // namespace dw::battle

#pragma once
// The game's one rule for adding to what a player holds: balances, card counts, experience,
// counters and records stop at the largest (or smallest) 32-bit number instead of wrapping,
// so a sum that would pass the top keeps everything held rather than turning negative.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace dw::store {

namespace detail {
constexpr std::int32_t clampedTo32(std::int64_t wide) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
}  // namespace detail

constexpr std::int32_t saturatingAdd(std::int32_t held, std::int32_t amount) {
    return detail::clampedTo32(std::int64_t{held} + amount);
}

constexpr std::int32_t saturatingSub(std::int32_t held, std::int32_t amount) {
    return detail::clampedTo32(std::int64_t{held} - amount);
}

constexpr std::int32_t saturatingMul(std::int32_t a, std::int32_t b) { return detail::clampedTo32(std::int64_t{a} * b); }

}  // namespace dw::store

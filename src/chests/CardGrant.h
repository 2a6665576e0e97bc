#pragma once
// What every card grant shares: its amounts are added in full, and a sum that would pass
// the largest whole number the game stores stops there instead of turning negative (a
// negative balance is repaired to 0 when shown, which would lose everything).
#include <cstdint>

namespace dw {

/// `held` + `amount` for a non-negative `amount`, at most the largest 32-bit number.
std::int32_t addInFull(std::int32_t held, std::int32_t amount);

}  // namespace dw

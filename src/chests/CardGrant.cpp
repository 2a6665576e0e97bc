/*
 * Adds in 64 bits and limits the sum before narrowing it to 32 bits.
 */
#include "chests/CardGrant.h"

#include <limits>

namespace dw {

std::int32_t addInFull(std::int32_t held, std::int32_t amount) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    // 2147483647 + 5 is 2147483652 here, which 64 bits can hold, and comes back as 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(held) + amount;
    return static_cast<std::int32_t>(sum > kLargest ? kLargest : sum);
}

}  // namespace dw

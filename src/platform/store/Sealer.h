#pragma once
// Seals one stored value with authenticated encryption (XChaCha20-Poly1305) under the
// installation's key. The key name, the value's type and the format version are bound in
// as associated data, so a sealed value only opens for the same key name and type: an
// edited, truncated or swapped value fails to open. Every seal draws a fresh nonce.
#include "platform/store/SealingKey.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace dw::store {

enum class ValueKind : std::uint8_t { Int, Bool, Canary };

class Sealer {
public:
    explicit Sealer(const SealingKey& key);

    std::vector<unsigned char> seal(ValueKind kind, std::string_view name, std::int32_t value) const;
    /// nullopt when the blob was not sealed by this key for this name and kind.
    std::optional<std::int32_t> open(ValueKind kind, std::string_view name, std::span<const unsigned char> blob) const;

    /// Size of every sealed blob this version writes.
    static std::size_t sealedSize();

private:
    SealingKey key_;
};

}  // namespace dw::store

#pragma once
// Seals stored values with authenticated encryption (XChaCha20-Poly1305) under the
// installation's key. The key name, the value's type and the format version are bound in
// as associated data, and every number carries the save write that sealed it, so a
// sealed value only opens for the same key name and type, and an old copy of a value
// tells its age: an edited, truncated, swapped or replayed value is caught. Every seal
// takes a nonce no other seal of this process has used.
#include "platform/store/SealingKey.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace dw::store {

enum class ValueKind : std::uint8_t {
    Int,
    Bool,
    Canary,
    Manifest,
    WriteCounter,
    Text
};

/// A number as it was sealed, with the number of the save write that sealed it (0 for
/// values sealed before saves counted their writes).
struct SealedNumber {
    std::int32_t value = 0;
    std::uint64_t write = 0;
};

class Sealer {
public:
    explicit Sealer(const SealingKey& key);

    std::vector<unsigned char> seal(ValueKind kind, std::string_view name, std::int32_t value,
                                    std::uint64_t write) const;
    /// nullopt when the blob was not sealed by this key for this name and kind.
    std::optional<SealedNumber> open(ValueKind kind, std::string_view name, std::span<const unsigned char> blob) const;

    /// Any bytes (the save's manifest), sealed the same way.
    std::vector<unsigned char> sealBytes(ValueKind kind, std::string_view name,
                                         std::span<const unsigned char> bytes) const;
    std::optional<std::vector<unsigned char>> openBytes(ValueKind kind, std::string_view name,
                                                        std::span<const unsigned char> blob) const;

    /// Size of every sealed number this version writes.
    static std::size_t sealedSize();

private:
    SealingKey key_;
};

}  // namespace dw::store

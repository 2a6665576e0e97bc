#pragma once
// The secret that seals a player's save: 32 random bytes made once per installation
// (or given by a setting). Wiped from memory when dropped; never printed.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace dw::store {

class SealingKey {
public:
    static constexpr std::size_t size = 32;

    static SealingKey random();
    /// Exactly 64 hex digits, either case; nullopt for anything else.
    static std::optional<SealingKey> fromHex(std::string_view hex);
    static std::optional<SealingKey> fromBytes(std::span<const unsigned char> bytes);

    SealingKey(const SealingKey& other) = default;
    SealingKey& operator=(const SealingKey& other) = default;
    ~SealingKey();

    std::span<const unsigned char, size> bytes() const { return bytes_; }

private:
    SealingKey() = default;
    std::array<unsigned char, size> bytes_{};
};

/// libsodium must be initialised before any use; safe to call often.
void ensureSodium();

}  // namespace dw::store

/*
 * Makes sealing keys from system randomness, hex text or raw bytes, handing one out only when all
 * 32 bytes are filled, and starts libsodium once per process.
 */
#include "platform/store/SealingKey.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace dw::store {

// The header states the size without including sodium.h; this ties the two together at compile
// time.
static_assert(SealingKey::size == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

void ensureSodium() {
    // sodium_init gives 0 on the first start and 1 when already started, so just a negative result
    // is failure. The static runs it once, even with several threads.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        // Without a source of randomness no save can be sealed safely.
        std::fputs("save: libsodium could not start (no system randomness)\n", stderr);
        std::abort();
    }
}

// sodium_memzero is not optimised away as a plain fill could be; each copy of a key wipes its own
// bytes.
SealingKey::~SealingKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

SealingKey SealingKey::random() {
    ensureSodium();
    SealingKey key;
    randombytes_buf(key.bytes_.data(), key.bytes_.size());
    return key;
}

std::optional<SealingKey> SealingKey::fromHex(std::string_view hex) {
    if (hex.size() != 2 * size) return std::nullopt;
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    ensureSodium();
    SealingKey key;
    std::size_t written = 0;
    if (sodium_hex2bin(key.bytes_.data(), key.bytes_.size(), hex.data(), hex.size(), nullptr, &written, nullptr) != 0 ||
        written != size)
        return std::nullopt;
    return key;
}

std::optional<SealingKey> SealingKey::fromBytes(std::span<const unsigned char> bytes) {
    if (bytes.size() != size) return std::nullopt;
    SealingKey key;
    std::copy(bytes.begin(), bytes.end(), key.bytes_.begin());
    return key;
}

}  // namespace dw::store

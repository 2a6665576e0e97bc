/*
 * Turns numbers and byte strings into self-contained sealed blobs and back, using libsodium. The
 * number calls are a thin layer over the byte calls: seal packs the value and its write and passes
 * them to sealBytes, while open checks the length and range of what openBytes returns. Both
 * directions rebuild the associated data from version, kind and name, of which the blob itself
 * stores only the version. The nonce prefix and counter are shared by the whole process and made
 * ready by the constructor, so sealing needs no further setup.
 */
#include "platform/store/Sealer.h"

#include <sodium.h>

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>

namespace dw::store {
namespace {
// Version 1 sealed the bare number; version 2 seals the number and its write.
constexpr unsigned char firstFormat = 1;
constexpr unsigned char formatVersion = 2;
constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t valueSize = 4;
constexpr std::size_t writeSize = 8;
// A blob is the version byte, the nonce, the ciphertext and the tag: 1 + 24 + 16 = 41 bytes around
// the payload, so a sealed number takes 41 + 12 = 53.
constexpr std::size_t overhead = 1 + nonceSize + tagSize;

// These letters are part of the associated data, so changing one makes blobs already sealed under
// it impossible to open.
char kindLetter(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int: return 'i';
        case ValueKind::Bool: return 'b';
        case ValueKind::Canary: return 'c';
        case ValueKind::Manifest: return 'm';
        case ValueKind::WriteCounter: return 'w';
        case ValueKind::Text: return 't';
    }
    return '?';
}

// The kind has a fixed width and the name comes last, so no two (kind, name) pairs share
// the same associated data.
std::string associatedData(unsigned char version, ValueKind kind, std::string_view name) {
    // An Int named "gold" in version 2 gives "dicewall-save/2i/gold". The version is written as
    // one digit, which holds up to 9.
    std::string ad = "dicewall-save/";
    ad += static_cast<char>('0' + version);
    ad += kindLetter(kind);
    ad += '/';
    ad += name;
    return ad;
}

// Shifts fix the byte order whatever the processor: 0x0102 in four bytes becomes 02 01 00 00.
void putLittleEndian(unsigned char* out, std::uint64_t bits, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::uint64_t takeLittleEndian(std::span<const unsigned char> bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) bits = bits << 8 | bytes[i];
    return bits;
}

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// A nonce need only never repeat under a key: a random prefix drawn once per process, and
// redrawn in a forked child, followed by a count of the seals made. A commit then asks the
// system for randomness once per process instead of once per value.
constexpr std::size_t noncePrefixSize = nonceSize - sizeof(std::uint64_t);
std::array<unsigned char, noncePrefixSize> noncePrefix;
std::atomic<std::uint64_t> noncesDrawn{0};

void drawNoncePrefix() { randombytes_buf(noncePrefix.data(), noncePrefix.size()); }

void prepareNonces() {
    // A static local is initialised once even when several threads build a Sealer together, so the
    // fork handler is registered once. The third argument is the handler that runs in the child;
    // without it parent and child would go on with the same prefix and count and repeat each
    // other's nonces.
    static const bool ready = [] {
        drawNoncePrefix();
        pthread_atfork(nullptr, nullptr, drawNoncePrefix);
        return true;
    }();
    (void)ready;
}

void drawNonce(unsigned char* nonce) {
    std::memcpy(nonce, noncePrefix.data(), noncePrefix.size());
    // Relaxed order is enough: the atomic add alone gives each seal its own count, and no other
    // data depends on it.
    const std::uint64_t count = noncesDrawn.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t i = 0; i < sizeof count; ++i) nonce[noncePrefixSize + i] = static_cast<unsigned char>(count >> (8 * i));
}
}  // namespace

Sealer::Sealer(const SealingKey& key) : key_(key) {
    // libsodium has to be initialised before the prefix is drawn from its random source.
    ensureSodium();
    prepareNonces();
}

std::size_t Sealer::sealedSize() { return overhead + valueSize + writeSize; }

std::vector<unsigned char> Sealer::seal(ValueKind kind, std::string_view name, std::int32_t value,
                                        std::uint64_t write) const {
    std::array<unsigned char, valueSize + writeSize> payload{};
    putLittleEndian(payload.data(), static_cast<std::uint32_t>(value), valueSize);
    putLittleEndian(payload.data() + valueSize, write, writeSize);
    return sealBytes(kind, name, payload);
}

std::optional<SealedNumber> Sealer::open(ValueKind kind, std::string_view name,
                                         std::span<const unsigned char> blob) const {
    const auto payload = openBytes(kind, name, blob);
    if (!payload) return std::nullopt;
    // blob[0] can be read here because openBytes has refused anything shorter than the overhead.
    // Version 1 payloads hold 4 bytes and leave write at 0; version 2 payloads hold 12.
    const bool counted = blob[0] == formatVersion;
    if (payload->size() != (counted ? valueSize + writeSize : valueSize)) return std::nullopt;
    const std::span<const unsigned char> bytes(*payload);
    SealedNumber number;
    number.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(takeLittleEndian(bytes.first(valueSize))));
    if (counted) number.write = takeLittleEndian(bytes.subspan(valueSize));
    if (kind == ValueKind::Bool && number.value != 0 && number.value != 1) return std::nullopt;
    return number;
}

std::vector<unsigned char> Sealer::sealBytes(ValueKind kind, std::string_view name,
                                             std::span<const unsigned char> bytes) const {
    const std::string ad = associatedData(formatVersion, kind, name);
    // Sized for exactly what the encryption writes after the nonce, the ciphertext and its tag, so
    // sealedLength needs no check.
    std::vector<unsigned char> blob(overhead + bytes.size());
    blob[0] = formatVersion;
    unsigned char* nonce = blob.data() + 1;
    drawNonce(nonce);
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceSize, &sealedLength, bytes.data(), bytes.size(),
                                               bytesOf(ad), ad.size(), nullptr, nonce, key_.bytes().data());
    return blob;
}

std::optional<std::vector<unsigned char>> Sealer::openBytes(ValueKind kind, std::string_view name,
                                                            std::span<const unsigned char> blob) const {
    // Keeps the subtraction that sizes the payload from wrapping below zero. A blob of exactly the
    // overhead is an empty payload.
    if (blob.size() < overhead) return std::nullopt;
    const unsigned char version = blob[0];
    // The older version is accepted only at 41 + 4 = 45 bytes, the one size a bare number has.
    if (version != formatVersion && !(version == firstFormat && blob.size() == overhead + valueSize))
        return std::nullopt;
    const std::string ad = associatedData(version, kind, name);
    const unsigned char* nonce = blob.data() + 1;
    std::vector<unsigned char> payload(blob.size() - overhead);
    unsigned long long openedLength = 0;
    // The tag covers the associated data too, so a different version, kind or name fails here just
    // as a changed blob does.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(payload.data(), &openedLength, nullptr, nonce + nonceSize,
                                                   payload.size() + tagSize, bytesOf(ad), ad.size(), nonce,
                                                   key_.bytes().data()) != 0 ||
        openedLength != payload.size())
        return std::nullopt;
    return payload;
}

}  // namespace dw::store

#include "platform/store/Sealer.h"

#include <sodium.h>

#include <array>
#include <string>

namespace dw::store {
namespace {
constexpr unsigned char formatVersion = 1;
constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t payloadSize = 4;
constexpr std::size_t blobSize = 1 + nonceSize + payloadSize + tagSize;

char kindLetter(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int: return 'i';
        case ValueKind::Bool: return 'b';
        case ValueKind::Canary: return 'c';
    }
    return '?';
}

// The kind has a fixed width and the name comes last, so no two (kind, name) pairs share
// the same associated data.
std::string associatedData(ValueKind kind, std::string_view name) {
    std::string ad = "dicewall-save/";
    ad += static_cast<char>('0' + formatVersion);
    ad += kindLetter(kind);
    ad += '/';
    ad += name;
    return ad;
}

std::array<unsigned char, payloadSize> encode(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits >> 16),
            static_cast<unsigned char>(bits >> 24)};
}

std::int32_t decode(const std::array<unsigned char, payloadSize>& bytes) {
    const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                               std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(bits);
}

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }
}  // namespace

Sealer::Sealer(const SealingKey& key) : key_(key) { ensureSodium(); }

std::size_t Sealer::sealedSize() { return blobSize; }

std::vector<unsigned char> Sealer::seal(ValueKind kind, std::string_view name, std::int32_t value) const {
    const std::string ad = associatedData(kind, name);
    const auto payload = encode(value);
    std::vector<unsigned char> blob(blobSize);
    blob[0] = formatVersion;
    unsigned char* nonce = blob.data() + 1;
    randombytes_buf(nonce, nonceSize);
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceSize, &sealedLength, payload.data(), payload.size(),
                                               bytesOf(ad), ad.size(), nullptr, nonce, key_.bytes().data());
    return blob;
}

std::optional<std::int32_t> Sealer::open(ValueKind kind, std::string_view name,
                                         std::span<const unsigned char> blob) const {
    if (blob.size() != blobSize || blob[0] != formatVersion) return std::nullopt;
    const std::string ad = associatedData(kind, name);
    const unsigned char* nonce = blob.data() + 1;
    std::array<unsigned char, payloadSize> payload{};
    unsigned long long openedLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(payload.data(), &openedLength, nullptr, nonce + nonceSize,
                                                   payloadSize + tagSize, bytesOf(ad), ad.size(), nonce,
                                                   key_.bytes().data()) != 0 ||
        openedLength != payloadSize)
        return std::nullopt;
    const std::int32_t value = decode(payload);
    if (kind == ValueKind::Bool && value != 0 && value != 1) return std::nullopt;
    return value;
}

}  // namespace dw::store

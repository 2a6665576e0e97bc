/*
 * Turns a manifest into one sealed blob and back. The plain bytes are the last write number in 8
 * bytes, then for each key a 4-byte length, the key's characters and its write number in 8 bytes.
 * seal and open must keep to this same layout, and both pass the same kind and name to the sealer.
 */
#include "platform/store/Manifest.h"

namespace dw::store {
namespace {
constexpr std::string_view manifestName = "manifest";

// Lowest byte first: the value 0x0102 in 4 bytes is appended as 02 01 00 00.
void put(std::vector<unsigned char>& out, std::uint64_t bits, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// Reads little-endian numbers and names off the front of the opened bytes.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : rest_(bytes) {}
    bool done() const { return rest_.empty(); }
    std::optional<std::uint64_t> number(std::size_t bytes) {
        if (rest_.size() < bytes) return std::nullopt;
        std::uint64_t bits = 0;
        // Runs from the last byte to the first, so 02 01 00 00 gives 0x0102 again. A count above 8
        // would push the high bytes out of the result.
        for (std::size_t i = bytes; i-- > 0;) bits = bits << 8 | rest_[i];
        rest_ = rest_.subspan(bytes);
        return bits;
    }
    std::optional<std::string> text(std::size_t length) {
        if (rest_.size() < length) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(rest_.data()), length);
        rest_ = rest_.subspan(length);
        return text;
    }

private:
    std::span<const unsigned char> rest_;
};
}  // namespace

std::vector<unsigned char> Manifest::seal(const Sealer& sealer) const {
    std::vector<unsigned char> bytes;
    put(bytes, lastWrite, 8);
    for (const auto& [key, write] : writes) {
        put(bytes, key.size(), 4);
        bytes.insert(bytes.end(), key.begin(), key.end());
        put(bytes, write, 8);
    }
    return sealer.sealBytes(ValueKind::Manifest, manifestName, bytes);
}

std::optional<Manifest> Manifest::open(const Sealer& sealer, std::span<const unsigned char> blob) {
    const auto bytes = sealer.openBytes(ValueKind::Manifest, manifestName, blob);
    if (!bytes) return std::nullopt;
    Reader reader(*bytes);
    Manifest manifest;
    const auto last = reader.number(8);
    if (!last) return std::nullopt;
    manifest.lastWrite = *last;
    while (!reader.done()) {
        const auto length = reader.number(4);
        // Each step runs only if the one before it succeeded, so an entry cut short anywhere
        // leaves write empty and the single check below refuses the whole manifest.
        const auto key = length ? reader.text(*length) : std::nullopt;
        const auto write = key ? reader.number(8) : std::nullopt;
        if (!write) return std::nullopt;
        manifest.writes.insert_or_assign(*key, *write);
    }
    return manifest;
}

}  // namespace dw::store

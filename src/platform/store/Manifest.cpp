/*
 * Turns the list of keys and write numbers into one sealed blob and back. The plain bytes are the
 * last write number followed by one entry after another (key length, key, write number), numbers
 * little-endian, with no entry count: the end of the bytes ends the list. Sealing a pending commit
 * leaves the list itself untouched; apply makes the same changes in it afterwards.
 */
#include "platform/store/Manifest.h"

#include <cstring>

namespace dw::store {
namespace {
constexpr std::string_view manifestName = "manifest";

constexpr std::size_t lastWriteSize = 8;
constexpr std::size_t keyLengthSize = 4;
constexpr std::size_t writeSize = 8;

// Lays the list out in a buffer sized once for every entry it may take.
class Writer {
public:
    // Neither number nor text checks for room, so mostBytes must cover all that will be written;
    // end_ points into bytes_, which must not be resized.
    explicit Writer(std::size_t mostBytes) : bytes_(mostBytes), end_(bytes_.data()) {}
    void number(std::uint64_t bits, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) *end_++ = static_cast<unsigned char>(bits >> (8 * i));
    }
    void text(std::string_view text) {
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    std::span<const unsigned char> written() const { return {bytes_.data(), end_}; }

private:
    std::vector<unsigned char> bytes_;
    unsigned char* end_;
};

std::size_t entrySize(std::string_view key) { return keyLengthSize + key.size() + writeSize; }

// Reads little-endian numbers and names off the front of the opened bytes.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : rest_(bytes) {}
    bool done() const { return rest_.empty(); }
    std::optional<std::uint64_t> number(std::size_t bytes) {
        if (rest_.size() < bytes) return std::nullopt;
        std::uint64_t bits = 0;
        // The last byte is the most significant, so it goes in first: the two bytes 2C 01 give
        // 0x01, then 0x012C, which is 300.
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

std::vector<unsigned char> Manifest::seal(const Sealer& sealer) const { return sealChanged(sealer, lastWrite, {}); }

// Both lists are in key order: they are walked side by side, a change standing in for the
// listed write of its key.
std::vector<unsigned char> Manifest::sealChanged(const Sealer& sealer, std::uint64_t nextWrite, const Changes& changes) const {
    // An upper bound: a key both listed and changed is counted twice, and a key leaving the list
    // is counted too; written() hands on just the part filled.
    std::size_t mostBytes = lastWriteSize;
    for (const auto& [key, write] : writes) mostBytes += entrySize(key);
    for (const auto& [key, write] : changes) mostBytes += entrySize(key);
    Writer bytes(mostBytes);
    bytes.number(nextWrite, lastWriteSize);
    auto entry = [&bytes](std::string_view key, std::uint64_t write) {
        bytes.number(key.size(), keyLengthSize);
        bytes.text(key);
        bytes.number(write, writeSize);
    };
    auto listed = writes.begin();
    auto changed = changes.begin();
    while (listed != writes.end() || changed != changes.end()) {
        // With a at 3 and c at 5 listed, and changes b to 6 and c to nullopt, the walk emits a 3,
        // then b 6; at c the tie goes to the change, the listed c is stepped over and nothing is
        // written for it.
        const bool takeChange = changed != changes.end() && (listed == writes.end() || changed->first <= listed->first);
        if (!takeChange) {
            entry(listed->first, listed->second);
            ++listed;
            continue;
        }
        if (listed != writes.end() && listed->first == changed->first) ++listed;
        if (changed->second) entry(changed->first, *changed->second);
        ++changed;
    }
    return sealer.sealBytes(ValueKind::Manifest, manifestName, bytes.written());
}

void Manifest::apply(std::uint64_t nextWrite, const Changes& changes) {
    lastWrite = nextWrite;
    for (const auto& [key, write] : changes) {
        if (write) writes.insert_or_assign(key, *write);
        else if (auto found = writes.find(key); found != writes.end()) writes.erase(found);
    }
}

std::optional<Manifest> Manifest::open(const Sealer& sealer, std::span<const unsigned char> blob) {
    const auto bytes = sealer.openBytes(ValueKind::Manifest, manifestName, blob);
    if (!bytes) return std::nullopt;
    Reader reader(*bytes);
    Manifest manifest;
    const auto last = reader.number(lastWriteSize);
    if (!last) return std::nullopt;
    manifest.lastWrite = *last;
    // Each round takes at least 12 bytes or gives up, so the loop ends. An entry cut short in any
    // of its three fields refuses the whole list rather than returning the part read so far.
    while (!reader.done()) {
        const auto length = reader.number(keyLengthSize);
        const auto key = length ? reader.text(*length) : std::nullopt;
        const auto write = key ? reader.number(writeSize) : std::nullopt;
        if (!write) return std::nullopt;
        manifest.writes.insert_or_assign(*key, *write);
    }
    return manifest;
}

}  // namespace dw::store

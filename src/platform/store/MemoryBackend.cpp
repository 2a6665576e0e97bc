#include "platform/store/MemoryBackend.h"

namespace dw::store {
namespace {
template <typename Map>
std::optional<typename Map::mapped_type> find(const Map& rows, std::string_view key) {
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    return it->second;
}

template <typename Map>
void erase(Map& rows, std::string_view key) {
    if (auto it = rows.find(key); it != rows.end()) rows.erase(it);
}
}  // namespace

std::optional<SealedRecord> MemoryBackend::loadSealed(std::string_view key) { return find(sealed_, key); }
void MemoryBackend::storeSealed(std::string_view key, const SealedRecord& record) {
    sealed_.insert_or_assign(std::string(key), record);
}
void MemoryBackend::eraseSealed(std::string_view key) { erase(sealed_, key); }

std::optional<std::string> MemoryBackend::loadText(std::string_view key) { return find(texts_, key); }
void MemoryBackend::storeText(std::string_view key, std::string_view value) {
    texts_.insert_or_assign(std::string(key), std::string(value));
}
void MemoryBackend::eraseText(std::string_view key) { erase(texts_, key); }

}  // namespace dw::store

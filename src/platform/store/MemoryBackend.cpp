/*
 * Keeps the rows in maps and applies a batch to them row by row, so a later load sees the change
 * at once.
 */
#include "platform/store/MemoryBackend.h"

namespace dw::store {
namespace {
template <typename Map>
std::optional<typename Map::mapped_type> find(const Map& rows, std::string_view key) {
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    return it->second;
}

// An empty optional is the batch's way to delete a row; erasing a key that is not there does
// nothing.
template <typename Map, typename Value>
void apply(Map& rows, const std::string& key, const std::optional<Value>& value) {
    if (value) rows.insert_or_assign(key, *value);
    else rows.erase(key);
}
}  // namespace

std::optional<SealedRecord> MemoryBackend::loadSealed(std::string_view key) { return find(sealed_, key); }
std::optional<std::string> MemoryBackend::loadText(std::string_view key) { return find(texts_, key); }

bool MemoryBackend::write(const SaveBatch& batch) {
    for (const auto& [key, record] : batch.sealed) apply(sealed_, key, record);
    for (const auto& [key, text] : batch.texts) apply(texts_, key, text);
    // A batch without a manifest means it did not change, so the earlier one stays.
    if (batch.manifest) manifest_ = batch.manifest;
    return true;
}

}  // namespace dw::store

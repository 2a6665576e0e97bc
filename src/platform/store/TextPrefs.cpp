/*
 * Serves plain texts from a cache in which an empty optional stands for a deleted or absent text,
 * so misses are remembered too. Setting and deleting both pass through remember, which seals the
 * new state and notes the key as changed. collect then copies the changed entries into a batch,
 * and settle must follow with the outcome.
 */
#include "platform/store/TextPrefs.h"

namespace dw::store {

std::string TextPrefs::getString(std::string_view key, std::string_view defaultValue) {
    const auto& found = entry(key);
    return found ? *found : std::string(defaultValue);
}

void TextPrefs::setString(std::string_view key, std::string_view value) { remember(key, std::string(value)); }

bool TextPrefs::hasKey(std::string_view key) { return entry(key).has_value(); }

void TextPrefs::deleteKey(std::string_view key) { remember(key, std::nullopt); }

void TextPrefs::collect(SaveBatch& batch) const {
    for (const std::string& key : changed_) batch.texts.emplace_back(key, cache_.at(key));
}

// After a failed write the changed keys stay, so the next collect offers them again.
void TextPrefs::settle(bool written) {
    if (written) changed_.clear();
}

const std::optional<std::string>& TextPrefs::entry(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    return cache_.emplace(std::string(key), seals_->vouchForText(key, backend_->loadText(key))).first->second;
}

// A text set to what it already holds is not written again.
void TextPrefs::remember(std::string_view key, std::optional<std::string> value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second == value) return;
    // Sealed before the value is moved into the cache.
    seals_->sealText(key, value);
    if (it != cache_.end()) it->second = std::move(value);
    else cache_.emplace(std::string(key), std::move(value));
    if (!changed_.contains(key)) changed_.emplace(key);
}

}  // namespace dw::store

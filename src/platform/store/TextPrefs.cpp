#include "platform/store/TextPrefs.h"

namespace dw::store {

std::string TextPrefs::getString(std::string_view key, std::string_view defaultValue) {
    const auto& found = entry(key);
    return found ? *found : std::string(defaultValue);
}

void TextPrefs::setString(std::string_view key, std::string_view value) {
    backend_->storeText(key, value);
    remember(key, std::string(value));
}

bool TextPrefs::hasKey(std::string_view key) { return entry(key).has_value(); }

void TextPrefs::deleteKey(std::string_view key) {
    backend_->eraseText(key);
    remember(key, std::nullopt);
}

const std::optional<std::string>& TextPrefs::entry(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    return cache_.emplace(std::string(key), backend_->loadText(key)).first->second;
}

void TextPrefs::remember(std::string_view key, std::optional<std::string> value) {
    if (auto it = cache_.find(key); it != cache_.end()) it->second = std::move(value);
    else cache_.emplace(std::string(key), std::move(value));
}

}  // namespace dw::store

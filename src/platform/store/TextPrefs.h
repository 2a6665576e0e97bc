#pragma once
// Prefs over a backend: plain texts, read from a cache after their first read; a change
// goes to the cache at once and to the save with the frame's commit.
#include "platform/store/GuardedPrefs.h"
#include "platform/store/KeyHash.h"
#include "platform/store/SaveBackend.h"

#include <memory>

namespace dw::store {

class TextPrefs final : public Prefs {
public:
    explicit TextPrefs(std::shared_ptr<SaveBackend> backend) : backend_(std::move(backend)) {}

    std::string getString(std::string_view key, std::string_view defaultValue) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) override;
    void deleteKey(std::string_view key) override;

    /// Adds the texts changed since the last commit to `batch`.
    void collect(SaveBatch& batch) const;
    void settle(bool written);

private:
    const std::optional<std::string>& entry(std::string_view key);
    void remember(std::string_view key, std::optional<std::string> value);

    std::shared_ptr<SaveBackend> backend_;
    KeyMap<std::optional<std::string>> cache_;
    KeySet changed_;
};

}  // namespace dw::store

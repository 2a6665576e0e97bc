#pragma once
// Prefs over a backend: plain texts, read from a cache after their first read; a change
// goes to the cache at once and to the save with the frame's commit. Each text stays
// readable as it is in the save, with a sealed twin beside the sealed values: a text edited,
// deleted or added outside the game reads as its default and is reported.
#include "platform/store/GuardedPrefs.h"
#include "platform/store/KeyHash.h"
#include "platform/store/SaveBackend.h"
#include "platform/store/SealedPrefs.h"

#include <memory>

namespace dw::store {

class TextPrefs final : public Prefs {
public:
    TextPrefs(std::shared_ptr<SaveBackend> backend, std::shared_ptr<SealedPrefs> seals)
        : backend_(std::move(backend)), seals_(std::move(seals)) {}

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
    std::shared_ptr<SealedPrefs> seals_;
    KeyMap<std::optional<std::string>> cache_;
    KeySet changed_;
};

}  // namespace dw::store

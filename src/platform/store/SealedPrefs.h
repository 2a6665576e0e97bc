#pragma once
// GuardedPrefs over a backend. A value is opened once, on its first read, and then served
// from a cache (itself kept in guarded words), so repeated reads neither touch the disk
// nor decrypt. Writes change the cache at once and are sealed when the frame commits, each
// with the number of that save write, and listed in the manifest written with them.
#include "platform/store/Guarded.h"
#include "platform/store/GuardedPrefs.h"
#include "platform/store/KeyHash.h"
#include "platform/store/Manifest.h"
#include "platform/store/SaveBackend.h"
#include "platform/store/SaveReport.h"
#include "platform/store/Sealer.h"

#include <memory>
#include <vector>

namespace dw::store {

/// The sealed twin of a plain text: the text and the write that made it, for `key`.
std::vector<unsigned char> sealTextTwin(const Sealer& sealer, std::string_view key, std::string_view text,
                                        std::uint64_t write);

class SealedPrefs final : public GuardedPrefs {
public:
    SealedPrefs(std::shared_ptr<SaveBackend> backend, const Sealer& sealer, std::shared_ptr<SaveReport> report);

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) override;
    void setInt(std::string_view key, std::int32_t value) override;
    bool getBool(std::string_view key, bool defaultValue) override;
    void setBool(std::string_view key, bool value) override;
    bool hasKey(std::string_view key) override;
    void deleteKey(std::string_view key) override;
    std::optional<StoredValue> peek(std::string_view key) override;
    int tamperedReads() const override { return tamperedReads_; }

    /// The plain text `stored` under `key` in the texts table, when its sealed twin vouches
    /// for it (the same text, the write the manifest names); else nullopt, reported.
    std::optional<std::string> vouchForText(std::string_view key, const std::optional<std::string>& stored);
    /// The text under `key` changes (nullopt: deleted): its twin is sealed with the next write.
    void sealText(std::string_view key, const std::optional<std::string>& text);

    /// Adds the values changed since the last commit, sealed as the next save write, and
    /// the manifest that lists them, to `batch`.
    void collect(SaveBatch& batch);
    /// The batch was written (or refused: then the changes wait for the next commit).
    void settle(bool written);
    /// The number of the last save write that reached the save.
    std::uint64_t lastWrite() const { return manifest_.lastWrite; }

private:
    enum class Held : std::uint8_t {
        Nothing,
        Int,
        Bool,
        Unreadable
    };
    struct Entry {
        Held held = Held::Nothing;
        GuardedInt value;
        bool changed = false;  ///< listed in changed_: written since the last commit reached the save
    };

    const Entry& entry(std::string_view key);
    Entry openStored(std::string_view key);
    void store(std::string_view key, Held held, std::int32_t value);
    void noteDamaged(std::string_view key, std::string_view what);

    std::shared_ptr<SaveBackend> backend_;
    Sealer sealer_;
    std::shared_ptr<SaveReport> report_;
    KeyMap<Entry> cache_;
    KeySet damaged_;
    /// The values written since the last commit reached the save, in the order first
    /// written: the cache's own entries, which stay where they are as the cache grows.
    std::vector<KeyMap<Entry>::value_type*> changed_;
    KeyMap<std::optional<std::string>> textsChanged_;
    /// The save write a collected batch makes, and what it changes in the manifest.
    struct Collected {
        std::uint64_t write = 0;
        Manifest::Changes changes;
    };
    Manifest manifest_;                   ///< as the save holds it
    std::optional<Collected> collected_;  ///< the batch collected, until it is written
    int tamperedReads_ = 0;
};

}  // namespace dw::store

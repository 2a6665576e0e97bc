#pragma once
// GuardedPrefs over a backend. Every value is sealed on write; a value is opened once,
// on its first read, and then served from a write-through cache (itself kept in guarded
// words), so repeated reads neither touch the disk nor decrypt.
#include "platform/store/Guarded.h"
#include "platform/store/GuardedPrefs.h"
#include "platform/store/KeyHash.h"
#include "platform/store/SaveBackend.h"
#include "platform/store/SaveReport.h"
#include "platform/store/Sealer.h"

#include <memory>

namespace dw::store {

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

private:
    enum class Held : std::uint8_t { Nothing, Int, Bool, Unreadable };
    struct Entry {
        Held held = Held::Nothing;
        GuardedInt value;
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
    int tamperedReads_ = 0;
};

}  // namespace dw::store

#include "platform/store/SealedPrefs.h"

#include <fmt/format.h>

namespace dw::store {
namespace {
constexpr std::string_view intKind = "int";
constexpr std::string_view boolKind = "bool";
}  // namespace

SealedPrefs::SealedPrefs(std::shared_ptr<SaveBackend> backend, const Sealer& sealer, std::shared_ptr<SaveReport> report)
    : backend_(std::move(backend)), sealer_(sealer), report_(std::move(report)) {}

std::int32_t SealedPrefs::getInt(std::string_view key, std::int32_t defaultValue) {
    const Entry& found = entry(key);
    if (found.held == Held::Int) return found.value;
    if (found.held == Held::Bool) noteDamaged(key, "holds a flag but was read as a number");
    return defaultValue;
}

bool SealedPrefs::getBool(std::string_view key, bool defaultValue) {
    const Entry& found = entry(key);
    if (found.held == Held::Bool) return found.value != 0;
    if (found.held == Held::Int) noteDamaged(key, "holds a number but was read as a flag");
    return defaultValue;
}

void SealedPrefs::setInt(std::string_view key, std::int32_t value) { store(key, Held::Int, value); }
void SealedPrefs::setBool(std::string_view key, bool value) { store(key, Held::Bool, value ? 1 : 0); }

bool SealedPrefs::hasKey(std::string_view key) {
    const Held held = entry(key).held;
    return held == Held::Int || held == Held::Bool;
}

void SealedPrefs::deleteKey(std::string_view key) {
    backend_->eraseSealed(key);
    store(key, Held::Nothing, 0);
}

std::optional<StoredValue> SealedPrefs::peek(std::string_view key) {
    const Entry& found = entry(key);
    if (found.held == Held::Int) return StoredValue{found.value.get()};
    if (found.held == Held::Bool) return StoredValue{found.value != 0};
    return std::nullopt;
}

const SealedPrefs::Entry& SealedPrefs::entry(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    return cache_.emplace(std::string(key), openStored(key)).first->second;
}

SealedPrefs::Entry SealedPrefs::openStored(std::string_view key) {
    const auto record = backend_->loadSealed(key);
    if (!record) return {};
    const bool isInt = record->kind == intKind;
    const bool isBool = record->kind == boolKind;
    const auto value = isInt || isBool ? sealer_.open(isInt ? ValueKind::Int : ValueKind::Bool, key, record->blob)
                                       : std::nullopt;
    if (!value) {
        noteDamaged(key, "failed its seal check (edited, truncated, swapped or sealed with another key)");
        return {Held::Unreadable, 0};
    }
    return {isInt ? Held::Int : Held::Bool, *value};
}

// Sealed and written before the cache changes, so the cache never holds a value the
// save was not asked to keep.
void SealedPrefs::store(std::string_view key, Held held, std::int32_t value) {
    if (held == Held::Int || held == Held::Bool) {
        const ValueKind kind = held == Held::Int ? ValueKind::Int : ValueKind::Bool;
        backend_->storeSealed(key, {std::string(held == Held::Int ? intKind : boolKind), sealer_.seal(kind, key, value)});
    }
    if (auto it = damaged_.find(key); it != damaged_.end()) damaged_.erase(it);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.held = held;
        it->second.value = value;
    } else {
        cache_.emplace(std::string(key), Entry{held, value});
    }
}

// Counted and reported once per value: a game that reads a damaged key every frame
// would otherwise flood the log.
void SealedPrefs::noteDamaged(std::string_view key, std::string_view what) {
    if (damaged_.contains(key)) return;
    damaged_.emplace(key);
    ++tamperedReads_;
    report_->line(fmt::format("value \"{}\" {}; it reads as its default", key, what));
}

}  // namespace dw::store

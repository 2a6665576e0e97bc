/*
 * Serves typed values from a cache filled on first read, where a row is accepted only if its seal
 * and write number agree with the manifest. Changes wait in changed_ and textsChanged_ until
 * collect seals them into a batch under one new write number; settle then either takes that number
 * into manifest_ and clears both lists, or leaves them for the next attempt. A plain text has a
 * sealed twin row here, which vouchForText checks it against.
 */
#include "platform/store/SealedPrefs.h"

#include <fmt/format.h>

namespace dw::store {
namespace {
constexpr std::string_view intKind = "int";
constexpr std::string_view boolKind = "bool";
constexpr std::string_view textKind = "text";

std::string twinOf(std::string_view key) { return textTwinOf(key); }

std::vector<unsigned char> textPayload(std::uint64_t write, std::string_view text) {
    std::vector<unsigned char> bytes;
    // The write number goes in front of the text, low byte first, so that one seal covers both;
    // openText takes the same 8 bytes off again.
    for (std::size_t i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(write >> (8 * i)));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

struct SealedText {
    std::uint64_t write = 0;
    std::string text;
};

std::optional<SealedText> openText(const Sealer& sealer, std::string_view key, std::span<const unsigned char> blob) {
    const auto bytes = sealer.openBytes(ValueKind::Text, key, blob);
    // Exactly 8 bytes is valid and means an empty text; 13 bytes are a write number and 5 bytes of
    // text.
    if (!bytes || bytes->size() < 8) return std::nullopt;
    SealedText sealed;
    for (std::size_t i = 8; i-- > 0;) sealed.write = sealed.write << 8 | (*bytes)[i];
    sealed.text.assign(reinterpret_cast<const char*>(bytes->data()) + 8, bytes->size() - 8);
    return sealed;
}
}  // namespace

std::vector<unsigned char> sealTextTwin(const Sealer& sealer, std::string_view key, std::string_view text,
                                        std::uint64_t write) {
    // Sealed under the text's own key, not the twin's row name; openText passes that same key.
    return sealer.sealBytes(ValueKind::Text, key, textPayload(write, text));
}

SealedPrefs::SealedPrefs(std::shared_ptr<SaveBackend> backend, const Sealer& sealer, std::shared_ptr<SaveReport> report)
    : backend_(std::move(backend)), sealer_(sealer), report_(std::move(report)) {
    // Without a manifest, or with one that fails to open, manifest_ stays empty, and openStored
    // then refuses any row it finds as unlisted.
    if (const auto blob = backend_->loadManifest()) {
        if (auto opened = Manifest::open(sealer_, *blob)) manifest_ = std::move(*opened);
        else report_->line("the save's list of values failed its seal check; values it does not list read as their defaults");
    }
}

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
void SealedPrefs::deleteKey(std::string_view key) { store(key, Held::Nothing, 0); }

bool SealedPrefs::hasKey(std::string_view key) {
    // An unreadable value counts as absent, like a deleted one.
    const Held held = entry(key).held;
    return held == Held::Int || held == Held::Bool;
}

std::optional<StoredValue> SealedPrefs::peek(std::string_view key) {
    const Entry& found = entry(key);
    if (found.held == Held::Int) return StoredValue{found.value.get()};
    if (found.held == Held::Bool) return StoredValue{found.value != 0};
    return std::nullopt;
}

const SealedPrefs::Entry& SealedPrefs::entry(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // Failures are cached as well, so a missing or damaged row is fetched once and later reads get
    // the cached result.
    return cache_.emplace(std::string(key), openStored(key)).first->second;
}

// A row must open under its seal, be one the manifest lists, and be the very write the
// manifest names: anything else was changed outside the game.
SealedPrefs::Entry SealedPrefs::openStored(std::string_view key) {
    const auto record = backend_->loadSealed(key);
    const auto listed = manifest_.writes.find(key);
    if (!record) {
        if (listed == manifest_.writes.end()) return {};
        noteDamaged(key, "was removed from the save");
        return {Held::Unreadable, 0};
    }
    const bool isInt = record->kind == intKind;
    const bool isBool = record->kind == boolKind;
    const auto opened = isInt || isBool ? sealer_.open(isInt ? ValueKind::Int : ValueKind::Bool, key, record->blob)
                                        : std::nullopt;
    if (!opened) {
        noteDamaged(key, "failed its seal check (edited, truncated, swapped or sealed with another key)");
        return {Held::Unreadable, 0};
    }
    if (listed == manifest_.writes.end()) {
        noteDamaged(key, "is not one the game wrote (added to the save from outside)");
        return {Held::Unreadable, 0};
    }
    // An earlier row put back still opens under its seal, and only the number tells it apart: one
    // sealed at write 12 is refused when the manifest lists 15.
    if (opened->write != listed->second) {
        noteDamaged(key, fmt::format("is an old copy (save write {}, where the game last wrote it at write {})",
                                     opened->write, listed->second));
        return {Held::Unreadable, 0};
    }
    return {isInt ? Held::Int : Held::Bool, opened->value};
}

// The cache changes at once; the save at the frame's commit. A value written as it
// already stands is not written again.
void SealedPrefs::store(std::string_view key, Held held, std::int32_t value) {
    auto it = cache_.find(key);
    // The comparison is with the cache alone: a key not read or set before is marked changed
    // whatever the save holds. The kind counts too, so replacing a flag by the number 1 is a
    // change.
    if (it != cache_.end() && it->second.held == held && it->second.value == value) return;
    if (auto damaged = damaged_.find(key); damaged != damaged_.end()) damaged_.erase(damaged);
    if (it == cache_.end()) it = cache_.emplace(std::string(key), Entry{}).first;
    Entry& stored = it->second;
    stored.held = held;
    stored.value = value;
    // An entry is listed once per commit: setting 5, 7 and 9 in one frame leaves one row with 9.
    // The list points at the cache's own elements, so none may be erased while listed.
    if (stored.changed) return;
    stored.changed = true;
    changed_.push_back(&*it);
}

std::optional<std::string> SealedPrefs::vouchForText(std::string_view key, const std::optional<std::string>& stored) {
    const std::string twin = twinOf(key);
    const auto record = backend_->loadSealed(twin);
    const auto listed = manifest_.writes.find(twin);
    // Nothing on any side is the ordinary case of a text not in the save, and is not reported.
    if (!stored && !record && listed == manifest_.writes.end()) return std::nullopt;
    const auto opened = record && record->kind == textKind ? openText(sealer_, key, record->blob) : std::nullopt;
    // The order matters: opened and listed are dereferenced only after earlier tests have shown
    // that they hold something. The text is returned only when it, its twin and the manifest all
    // agree.
    if (!stored) noteDamaged(twin, "was removed from the save");
    else if (!record && listed == manifest_.writes.end()) noteDamaged(twin, "is not one the game wrote (added to the save from outside)");
    else if (!opened) noteDamaged(twin, "lost its seal (removed, edited or sealed with another key)");
    else if (listed == manifest_.writes.end() || opened->write != listed->second) noteDamaged(twin, "is an old copy");
    else if (opened->text != *stored) noteDamaged(twin, "was edited outside the game");
    else return stored;
    return std::nullopt;
}

// Only notes the text for the next collect, where nullopt deletes the twin. A later call for the
// same key replaces the earlier one.
void SealedPrefs::sealText(std::string_view key, const std::optional<std::string>& text) {
    const std::string twin = twinOf(key);
    if (auto damaged = damaged_.find(twin); damaged != damaged_.end()) damaged_.erase(damaged);
    textsChanged_.insert_or_assign(std::string(key), text);
}

void SealedPrefs::collect(SaveBatch& batch) {
    collected_.reset();
    if (changed_.empty() && textsChanged_.empty()) return;
    // Every row of the commit carries the same number, one past the last: after write 41 they all
    // get 42. manifest_ keeps 41 until settle, so a refused commit tries 42 again with the values
    // as they then stand.
    Collected next{manifest_.lastWrite + 1, {}};
    batch.sealed.reserve(batch.sealed.size() + textsChanged_.size() + changed_.size());
    for (const auto& [key, text] : textsChanged_) {
        std::string twin = twinOf(key);
        if (text) {
            batch.sealed.emplace_back(twin, SealedRecord{std::string(textKind), sealTextTwin(sealer_, key, *text, next.write)});
            next.changes.insert_or_assign(std::move(twin), next.write);
        } else {
            batch.sealed.emplace_back(twin, std::nullopt);
            next.changes.insert_or_assign(std::move(twin), std::nullopt);
        }
    }
    for (const auto* changed : changed_) {
        const std::string& key = changed->first;
        const Entry& found = changed->second;
        if (found.held == Held::Int || found.held == Held::Bool) {
            const bool isInt = found.held == Held::Int;
            batch.sealed.emplace_back(key, SealedRecord{std::string(isInt ? intKind : boolKind),
                                                        sealer_.seal(isInt ? ValueKind::Int : ValueKind::Bool, key,
                                                                     found.value, next.write)});
            next.changes.insert_or_assign(key, next.write);
        } else {
            // store puts no kind but Int, Bool and Nothing on this list, so this row is a deletion
            // and its key leaves the manifest too.
            batch.sealed.emplace_back(key, std::nullopt);
            next.changes.insert_or_assign(key, std::nullopt);
        }
    }
    batch.manifest = manifest_.sealChanged(sealer_, next.write, next.changes);
    collected_ = std::move(next);
}

// Must follow collect with no store or sealText in between, as success clears every pending mark,
// even one whose value the batch did not carry.
void SealedPrefs::settle(bool written) {
    if (written && collected_) {
        manifest_.apply(collected_->write, collected_->changes);
        for (auto* changed : changed_) changed->second.changed = false;
        changed_.clear();
        textsChanged_.clear();
    }
    collected_.reset();
}

// Counted and reported once per value: a game that reads a damaged key every frame
// would otherwise flood the log.
void SealedPrefs::noteDamaged(std::string_view key, std::string_view what) {
    if (damaged_.contains(key)) return;
    damaged_.emplace(key);
    // Not lowered when store or sealText clears the key's mark, so a key noted again afterwards
    // counts again.
    ++tamperedReads_;
    report_->line(fmt::format("value \"{}\" {}; it reads as its default", key, what));
}

}  // namespace dw::store

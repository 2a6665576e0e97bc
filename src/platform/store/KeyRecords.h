#pragma once
// The records a stored value is named by: its key, its store (sealed GuardedPrefs or the
// plain text Prefs), its type and its new-game default. Reads and writes go through them,
// so a misspelt key is a compile error rather than a silent new value with its default.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/GuardedPrefs.h"

namespace dw::store {

/// A sealed whole number.
struct IntKey {
    std::string_view name;
    std::int32_t fallback;

    std::int32_t read(GuardedPrefs& s) const { return s.getInt(name, fallback); }
    void write(GuardedPrefs& s, std::int32_t value) const { s.setInt(name, value); }
};

/// A sealed flag.
struct BoolKey {
    std::string_view name;
    bool fallback;

    bool read(GuardedPrefs& s) const { return s.getBool(name, fallback); }
    void write(GuardedPrefs& s, bool value) const { s.setBool(name, value); }
};

/// A plain text value (the two server-time stamps).
struct TextKey {
    std::string_view name;
    std::string_view fallback;

    std::string read(Prefs& s) const { return s.getString(name, fallback); }
    void write(Prefs& s, std::string_view value) const { s.setString(name, value); }
};

/// A family of like values whose key carries a number: prefix + n + suffix
/// ("army" 2 "Level", "SaveItemSlot" 17).
template <typename Key>
struct KeyFamily {
    using Value = decltype(Key::fallback);

    std::string_view prefix;
    std::string_view suffix;
    Value fallback;
    int first;  ///< the lowest number of the family
    int count;  ///< how many members it has

    std::string nameOf(int n) const { return std::string(prefix) + std::to_string(n) + std::string(suffix); }
    /// Member n; its key string lives in `storage`, which must outlive the returned key.
    Key at(int n, std::string& storage) const {
        storage = nameOf(n);
        return Key{storage, fallback};
    }
    auto read(GuardedPrefs& s, int n) const {
        std::string name;
        return at(n, name).read(s);
    }
    void write(GuardedPrefs& s, int n, Value value) const {
        std::string name;
        at(n, name).write(s, value);
    }
};
using IntFamily = KeyFamily<IntKey>;
using BoolFamily = KeyFamily<BoolKey>;

}  // namespace dw::store

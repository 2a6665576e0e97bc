#pragma once
// The game's localised words. Each identifier's text comes from the language files
// (assets/lang/<code>.json, keyed by the identifier's name as written here); the name
// itself is the English word shown when a language file lacks the entry.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace dw::content {

// The spellings are the keys of the language files: keep them as they are.
enum class WordIDs {
    // Tower upgrade tracks.
    Damage,
    AttackSpeed,
    Bulletpershot,
    BuilderLevel,
    OfflineEarnings,
    // Army types 1 to 4.
    Tiger,
    Serenity,
    Falcon,
    Prometheus,
    // Mission titles: a verb, the target, a noun.
    Destroy,
    enemies,
    bosses,
    Build,
    dices,
    Merge,
    Collect,
    Gold,
    Gems,
};

inline constexpr std::array<std::string_view, 18> wordNames = {
    "Damage",
    "AttackSpeed",
    "Bulletpershot",
    "BuilderLevel",
    "OfflineEarnings",
    "Tiger",
    "Serenity",
    "Falcon",
    "Prometheus",
    "Destroy",
    "enemies",
    "bosses",
    "Build",
    "dices",
    "Merge",
    "Collect",
    "Gold",
    "Gems",
};

inline constexpr std::size_t wordCount = wordNames.size();
static_assert(static_cast<std::size_t>(WordIDs::Gems) + 1 == wordCount,
              "every WordIDs entry needs its name in wordNames, in the same order");

constexpr std::size_t wordIndex(WordIDs word) { return static_cast<std::size_t>(word); }

/// The identifier's name: the language files' key and the built-in English fallback.
constexpr std::string_view wordName(WordIDs word) {
    return wordIndex(word) < wordCount ? wordNames[wordIndex(word)] : std::string_view{};
}

/// Every identifier, in declaration order.
constexpr std::array<WordIDs, wordCount> allWords() {
    std::array<WordIDs, wordCount> words{};
    for (std::size_t i = 0; i < wordCount; ++i) words[i] = static_cast<WordIDs>(i);
    return words;
}

/// The identifier with the given name (exact spelling), if there is one.
constexpr std::optional<WordIDs> wordFromName(std::string_view name) {
    for (std::size_t i = 0; i < wordCount; ++i)
        if (wordNames[i] == name) return static_cast<WordIDs>(i);
    return std::nullopt;
}

}  // namespace dw::content

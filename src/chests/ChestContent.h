#pragma once
// What the four chests hold: for each chest its slots, and for each slot the card templates
// one card is drawn from. Authored in assets/chests.json (written by
// tools/generate_tables.py), one list of slots per chest, one object per card:
//
//   { "BossChest": [ [ { "grant": "CardReward", "picture": "projectile", "damage": 3 }, … ], … ],
//     "SilverChest": …, "EpicChest": …, "MagicChest": … }
//
// `grant` names the card's grant component; every other member but `picture` is one of
// that component's amounts (missing amounts are 0). The same file is built into the game:
// when the file on disk cannot be used, the problem is reported naming the file, the chest,
// the slot and the card, and the built-in copy is played instead.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/content/LoadProblem.h"

namespace dw {

struct CardTemplate {
    std::string grant;                                          ///< CardReward, CardArmy, CardRewardGold, CardRewardGem or CardRewardEnergy
    std::string picture;                                        ///< what the window draws on the card
    std::vector<std::pair<std::string, std::int32_t>> amounts;  ///< the non-zero amounts, in the grant's field order

    bool operator==(const CardTemplate&) const = default;
};

struct ChestContent {
    static constexpr int kChests = 4;
    static constexpr std::int32_t kLargestAmount = 1'000'000'000;
    static constexpr std::size_t kMostCardsInSlot = 100;

    /// By chest number − 1: each chest's slots, each slot's card templates (never empty).
    std::array<std::vector<std::vector<CardTemplate>>, kChests> chests;

    /// The opening component of chest `number` (1 to 4) and its number of slots.
    static std::string_view openerOf(int number);
    static int slotsOf(int number);
    /// The amount fields of a grant component, in its order; empty for a name that is none.
    static const std::vector<std::string_view>& amountsOf(std::string_view grant);

    static std::variant<ChestContent, content::LoadProblem> parse(std::string_view json, const std::filesystem::path& source);
    static std::variant<ChestContent, content::LoadProblem> load(const std::filesystem::path& file);
    /// The copy built into the game: the shipped file as it was when the game was built.
    static const ChestContent& builtIn();

    bool operator==(const ChestContent&) const = default;
};

/// The chest content from `file`, or the built-in copy with the problem that kept the
/// file from being used ("" when there was none).
struct LoadedChests {
    ChestContent content;
    std::string problem;
};
LoadedChests loadChestsOrBuiltIn(const std::filesystem::path& file);

/// The text of the built-in copy (made from assets/chests.json when the game is built).
std::string_view builtInChestsJson();

}  // namespace dw

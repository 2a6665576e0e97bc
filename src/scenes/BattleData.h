#pragma once
// The fight scenes' authored data, read from <assets>/battle.json each time a fight scene
// is built: the units of both sides, the bases' health, the raid base's slots and the
// opponents' nations. A file that cannot be used is reported once per build (naming the
// file and what is wrong) and the fight goes on with the defaults below.
#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/OpponentRules.h"
#include "platform/engine/Math.h"

namespace dw::scenes {

struct UnitKind {
    std::string picture = "unit";
    float size = 0.8f;          ///< world units
    float speed = 1;            ///< world units per second
    float sight = 9;            ///< world units
    float reach = 0.3f;         ///< world units to an opponent's shape
    float attackInterval = 1;   ///< seconds of game time
    float projectileSpeed = 0;  ///< world units per second; 0 for a melee unit
    std::int32_t health = 100;  ///< the opponent's units without army tables; otherwise both sides' come from them
    std::int32_t damage = 10;
    int bonusAgainst = 0;   ///< the army type (1 to 4) it counters, hitting it harder; 0: none
    float bonusFactor = 1;  ///< its damage against that type, as a multiple
    bool ranged() const { return projectileSpeed > 0; }
};

struct Nation {
    std::string flag;  ///< picture name
    std::vector<std::string> names;
    /// The same names written for a language ("ru": in Cyrillic), in the same order.
    std::map<std::string, std::vector<std::string>, std::less<>> localNames;

    /// The names as a player of `language` reads them: its own list, or `names`.
    const std::vector<std::string>& namesIn(std::string_view language) const;
};

struct BattleData {
    std::array<UnitKind, 4> player{};  ///< army types 1 to 4
    std::array<UnitKind, 4> opponent{};
    std::int32_t playerBaseHealth = 1000;
    std::int32_t opponentBaseHealth = 1000;
    std::vector<engine::Vec2> raidSlots;  ///< world positions of the raid base's slots
    std::array<Nation, 7> nations{};      ///< China, Germany, Russia, Ukraine, Japan, Korea, England
    battle::OpponentStrength opponentStrength;
    battle::RaidProgress raidProgress;
};

/// For each type, the type of `side` whose bonus is against it (the answer to it); 0: none.
std::array<int, 4> countersOf(const std::array<UnitKind, 4>& side);

/// Reads `file`; problems go to `report` and leave the defaults in place.
BattleData readBattleData(const std::filesystem::path& file, std::ostream& report);
/// The shipped data, problems to standard error.
BattleData battleData();

}  // namespace dw::scenes

#pragma once
// The dice a raid base can place, by weapon number 0 to 39 (ever stronger), from the
// "raid_dice" level tables: a die's picture level, health, the damage of its
// projectiles, the seconds between its shots and its range.
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::scenes {

inline constexpr int kRaidWeapons = 40;

struct RaidDie {
    int dieLevel = 0;
    std::int32_t health = 1;
    std::int32_t damage = 1;
    float interval = 1;  ///< seconds of game time between shots
    float range = 5;     ///< world units
};

RaidDie raidDieAt(const engine::Scene& scene, int weapon);

/// An inactive die of `weapon` at world `at`, on the opponent's layer, that counts as gone
/// when it leaves play and shoots the player's units nearest to the wall at `wallY` first.
engine::Object& buildRaidDie(engine::Scene& scene, engine::Object* parent, int weapon, engine::Vec2 at, float wallY);

}  // namespace dw::scenes

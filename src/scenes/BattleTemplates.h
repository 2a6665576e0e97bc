#pragma once
// The fight scenes' templates: the units of both sides (one per army type; the player's
// raid units carry the tag "Army" and report their end to the raid), their projectiles,
// and the projectiles of the raid base's dice. The player's side (units and base) is on
// the army layer, the opponent's (units, base, the raid's dice) on the enemy layer.
#include <string>

#include "platform/character/Layers.h"
#include "platform/engine/Engine.h"
#include "scenes/BattleData.h"

namespace dw::scenes {

inline constexpr int kPlayerSideLayer = character::kArmyLayer;
inline constexpr int kOpponentSideLayer = character::kEnemyLayer;
inline constexpr int kFightProjectileLayer = character::kProjectileLayer;

enum class FightSide {
    Player,
    RaidPlayer,
    Opponent
};

/// The template of a unit of army `type` (1 to 4) of `side`.
std::string unitTemplate(FightSide side, int type);
/// The projectile of a raid die of weapon number `weapon`.
std::string raidShotTemplate(int weapon);

void registerBattleTemplates(engine::Engine& engine, const BattleData& data);

}  // namespace dw::scenes

#pragma once
// The physics layers and tags the characters live on: what a weapon aims at, what a
// projectile or a unit damages by touch, what the wall stops. Each is named here once.
#include "platform/engine/Physics.h"

namespace dw::character {

inline constexpr int kDefaultLayer = 0;     ///< the board's cells, the walls and everything not named below
inline constexpr int kProjectileLayer = 8;  ///< the turrets' projectiles
inline constexpr int kArmyLayer = 10;       ///< the player's army units in a fight
inline constexpr int kEnemyLayer = 13;      ///< enemies and bosses

inline constexpr const char* kEnemyTag = "Enemy";  ///< every enemy and boss, found by the wall and the waves
inline constexpr const char* kArmyTag = "Army";    ///< every army unit

/// A projectile hurts only the side it is aimed at: it never reacts to another projectile
/// nor to the board and walls of the default layer, so the scene's physics need not pair
/// it with them (a scene with characters says so once, as it is built).
inline void keepProjectilesToTheirTargets(engine::Physics& physics) {
    physics.setLayersMeet(kProjectileLayer, kProjectileLayer, false);
    physics.setLayersMeet(kProjectileLayer, kDefaultLayer, false);
}

}  // namespace dw::character

#pragma once
// The physics layers and tags the characters live on: what a weapon aims at, what a
// projectile or a unit damages by touch, what the wall stops. Each is named here once.

namespace dw::character {

inline constexpr int kProjectileLayer = 8;  ///< the turrets' projectiles
inline constexpr int kArmyLayer = 10;       ///< the player's army units in a fight
inline constexpr int kEnemyLayer = 13;      ///< enemies and bosses

inline constexpr const char* kEnemyTag = "Enemy";  ///< every enemy and boss, found by the wall and the waves
inline constexpr const char* kArmyTag = "Army";    ///< every army unit

}  // namespace dw::character

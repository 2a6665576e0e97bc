#pragma once
// The wall defence's templates: the enemy and the boss, the projectiles of the turrets
// (one per die level), and the weapon that each die level's weapon object carries.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace dw::scenes {

inline constexpr const char* kEnemyTemplate = "Enemy";
inline constexpr const char* kBossTemplate = "Boss";

/// What a die's turret is at each die level, 0 to 11.
struct TurretStats {
    float range;            ///< world units
    float projectileSpeed;  ///< world units per second
    std::int32_t baseDamage;  ///< a projectile's damage before the tower's damage upgrade
};
TurretStats turretAt(int dieLevel);
/// "Bullet0" … "Bullet11".
std::string projectileTemplate(int dieLevel);

/// Puts the turret of `dieLevel` on a die's weapon object.
void equipWeapon(engine::Object& weapon, int dieLevel);

void registerCampaignTemplates(engine::Engine& engine);

}  // namespace dw::scenes

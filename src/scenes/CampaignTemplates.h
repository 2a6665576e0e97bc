#pragma once
// The wall defence's templates: the enemy and the boss (of the authored enemy kinds), the
// projectiles of the turrets (one per die level), and the weapon that each die level's
// weapon object carries (of the authored turret tables).
#include <string>

#include "platform/engine/Engine.h"

namespace dw::scenes {

inline constexpr const char* kEnemyTemplate = "Enemy";
inline constexpr const char* kBossTemplate = "Boss";

/// "Bullet0" … "Bullet11".
std::string projectileTemplate(int dieLevel);

/// Puts the turret of `dieLevel` on a die's weapon object.
void equipWeapon(engine::Object& weapon, int dieLevel);

void registerCampaignTemplates(engine::Engine& engine);

}  // namespace dw::scenes

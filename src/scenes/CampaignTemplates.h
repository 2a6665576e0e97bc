#pragma once
// The wall defence's templates: the enemy and the boss (of the authored enemy kinds), the
// projectiles of the turrets (one per die level), and the weapon that each die level's
// weapon object carries (of the authored turret tables).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace dw::scenes {

inline constexpr const char* kEnemyTemplate = "Enemy";
inline constexpr const char* kBossTemplate = "Boss";

/// "Bullet0" … "Bullet11".
const std::string& projectileTemplate(int dieLevel);

/// Makes a die's weapon objects, one per die level in level order: each an inactive child
/// of `die` named "Weapon<level>" that carries the turret of its level, added to `weapons`.
void addDieWeapons(engine::Object& die, std::vector<engine::Object*>& weapons);

void registerCampaignTemplates(engine::Engine& engine);

}  // namespace dw::scenes

#include "campaign/EnemyLevel.h"

#include "campaign/DestroyOnDeath.h"
#include "platform/character/Health.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Object.h"

namespace dw {

void EnemyLevel::awake() {
    if (!healthComponent) healthComponent = object().getComponent<character::Health>();
    if (!XPComponent) XPComponent = object().getComponent<content::XPComponent>();
    if (!destroyOnDeath) destroyOnDeath = object().getComponent<DestroyOnDeath>();
}

void EnemyLevel::onEnable() {
    auto& state = gameState(engine());
    enemyLevel = state.LevelManager.levelDifficulty;
    if (!XPComponent) return;
    auto& last = state.EnemyLevel;
    last.health = XPComponent->GetInt("health", enemyLevel);
    if (healthComponent) healthComponent->SetHealth(last.health);
    last.gold = XPComponent->GetInt("gold", enemyLevel);
    if (destroyOnDeath) destroyOnDeath->rewardGold = last.gold;
}

void EnemyLevel::reflect(engine::Reflection& r) {
    r.field("enemyLevel", &enemyLevel);
    r.field("health", &gameState(engine()).EnemyLevel.health);
    r.field("gold", &gameState(engine()).EnemyLevel.gold);
}

}  // namespace dw

/*
 * Gives an enemy its strength each time it is enabled. awake finds the neighbouring components
 * that were not set beforehand; onEnable looks up health and gold for the current difficulty and
 * hands them to Health and DestroyOnDeath. The looked-up values are shared by all enemies.
 */
#include "campaign/EnemyLevel.h"

#include "campaign/DestroyOnDeath.h"
#include "platform/character/Health.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/ClassValues.h"
#include "platform/engine/Object.h"

namespace dw {

void EnemyLevel::registerClassValues() {
    auto& index = engine::ClassValues::instance();
    // Finding the first entry means both were added, which makes a second call do nothing.
    if (index.find("EnemyLevel.health")) return;
    index.add("EnemyLevel.health", &health, [] { health = 0; });
    index.add("EnemyLevel.gold", &gold, [] { gold = 0; });
}

void EnemyLevel::awake() {
    if (!healthComponent) healthComponent = object().getComponent<character::Health>();
    if (!XPComponent) XPComponent = object().getComponent<content::XPComponent>();
    if (!destroyOnDeath) destroyOnDeath = object().getComponent<DestroyOnDeath>();
}

void EnemyLevel::onEnable() {
    // Copied, so a later rise in difficulty leaves this enemy's level alone.
    enemyLevel = LevelManagerState::levelDifficulty;
    if (!XPComponent) return;
    health = XPComponent->GetInt("health", enemyLevel);
    if (healthComponent) healthComponent->SetHealth(health);
    gold = XPComponent->GetInt("gold", enemyLevel);
    if (destroyOnDeath) destroyOnDeath->rewardGold = gold;
}

void EnemyLevel::reflect(engine::Reflection& r) {
    r.field("enemyLevel", &enemyLevel);
    r.field("health", &health);
    r.field("gold", &gold);
}

}  // namespace dw

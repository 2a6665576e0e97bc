/*
 * Sets an enemy's health and bounty as it is enabled, not once at creation, so a pooled enemy is
 * given fresh values on each return. awake finds the neighbouring components that onEnable hands
 * the numbers to.
 */
#include "campaign/EnemyLevel.h"

#include <algorithm>
#include <cmath>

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
    // This record is shared by all enemies and holds the values of the latest one to enter; an
    // enemy's own amounts live in its health and DestroyOnDeath components.
    auto& last = state.EnemyLevel;
    last.health = healthAfter(XPComponent->GetInt("health", enemyLevel), state.LevelManager.defeatsInARow);
    if (healthComponent) healthComponent->SetHealth(last.health);
    last.gold = XPComponent->GetInt("gold", enemyLevel);
    if (destroyOnDeath) destroyOnDeath->rewardGold = last.gold;
}

std::int32_t EnemyLevel::healthAfter(std::int32_t health, std::int32_t defeatsInARow) const {
    // The smaller share wins. With 0.05 per defeat and a most of 0.3, four defeats give 0.2, so
    // 200 health becomes 160; ten defeats stop at 0.3 and give 140. If either setting is 0, the
    // health is unchanged.
    const float given = std::min(mostGiveWay, giveWayPerDefeat * static_cast<float>(std::max(0, defeatsInARow)));
    if (given <= 0) return health;
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(static_cast<double>(health) * (1.0 - given))));
}

void EnemyLevel::reflect(engine::Reflection& r) {
    r.field("enemyLevel", &enemyLevel);
    r.field("health", &gameState(engine()).EnemyLevel.health);
    r.field("gold", &gameState(engine()).EnemyLevel.gold);
    r.field("giveWayPerDefeat", &giveWayPerDefeat);
    r.field("mostGiveWay", &mostGiveWay);
}

}  // namespace dw

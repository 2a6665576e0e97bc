/*
 * Settles an enemy's end from one place, onDisable, which runs for a death and for other
 * disablings alike. The health tells them apart, PayBounty runs only for a death in play, and
 * Remove follows either way.
 */
#include "campaign/DestroyOnDeath.h"

#include "core/GameState.h"
#include "missions/MissionController.h"
#include "platform/character/Health.h"
#include "platform/character/ObjectPool.h"
#include "platform/engine/Engine.h"

namespace dw {

void DestroyOnDeath::awake() {
    if (!health) health = object().getComponent<character::Health>();
}

void DestroyOnDeath::onDisable() {
    bool diedInPlay = health && health->leftPlayInGame();
    // Cleared first so that a re-used enemy does not keep the amount of its previous death.
    paidGold = 0;
    if (diedInPlay && !gameState(engine()).LevelManager.levelFailed) {
        PayBounty();
        paidGold = rewardGold;
    }
    Remove();
}

void DestroyOnDeath::PayBounty() {
    gameState(engine()).ResourcesController.gold += rewardGold;  // saved with the next save of the balances
    if (boss) gameState(engine()).MissionController.currentValue2 += 1;
    else gameState(engine()).MissionController.currentValue1 += 1;
    gameState(engine()).MissionController.currentValue5 += rewardGold;
    // The mission counters are written at each kill, while the gold above stays in memory until
    // the balances are saved.
    MissionController::SaveProgress(gameState(engine()).MissionController, engine().guardedPrefs());
}

void DestroyOnDeath::Remove() {
    if (auto* pooled = object().getComponent<character::Pooled>()) pooled->holdFor(time);
    else scene().destroy(object(), time);
}

void DestroyOnDeath::reflect(engine::Reflection& r) {
    r.field("rewardGold", &rewardGold);
    r.field("time", &time);
    r.field("boss", &boss);
    r.field("paidGold", &paidGold);
}

}  // namespace dw

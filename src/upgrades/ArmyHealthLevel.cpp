#include "upgrades/ArmyHealthLevel.h"

#include "platform/character/Health.h"
#include "platform/engine/Object.h"
#include "upgrades/UpgradeArmy.h"

namespace dw {

void ArmyHealthLevel::awake() {
    if (!health) health = object().getComponent<character::Health>();
}

void ArmyHealthLevel::onEnable() {
    const GuardedInt* hitPoints = UpgradeArmy::hitPointsOf(gameState(engine()).UpgradeArmy, armyId);
    if (!health || !hitPoints) return;
    health->initialHealth = *hitPoints;
    health->maximumHealth = *hitPoints;
    // The unit is entering play right now: whichever of the two components is enabled
    // first, it starts the fight with the new initial health.
    health->currentHealth = *hitPoints;
}

void ArmyHealthLevel::reflect(engine::Reflection& r) { r.field("armyId", &armyId); }

}  // namespace dw

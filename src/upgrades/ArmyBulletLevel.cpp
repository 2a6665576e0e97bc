/*
 * Copies the damage for the unit's army type from the shared upgrade state into its touch-damage
 * component on each enabling, so a changed level reaches an existing object when it is next
 * enabled.
 */
#include "upgrades/ArmyBulletLevel.h"

#include "platform/character/DamageOnTouch.h"
#include "platform/engine/Object.h"
#include "upgrades/UpgradeArmy.h"

namespace dw {

void ArmyBulletLevel::awake() {
    if (!damageOnTouch) damageOnTouch = object().getComponent<character::DamageOnTouch>();
}

void ArmyBulletLevel::onEnable() {
    const GuardedInt* damage = UpgradeArmy::damageOf(gameState(engine()).UpgradeArmy, armyId);
    // A null damage pointer leaves the present value alone.
    if (damageOnTouch && damage) damageOnTouch->damageCaused = *damage;
}

void ArmyBulletLevel::reflect(engine::Reflection& r) { r.field("armyId", &armyId); }

}  // namespace dw

#include "upgrades/ArmyBulletLevel.h"

#include "platform/character/DamageOnTouch.h"
#include "upgrades/UpgradeArmy.h"

namespace dw {

void ArmyBulletLevel::onEnable() {
    const GuardedInt* damage = UpgradeArmy::damageOf(armyId);
    if (damageOnTouch && damage) damageOnTouch->damageCaused = *damage;
}

void ArmyBulletLevel::reflect(engine::Reflection& r) { r.field("armyId", &armyId); }

}  // namespace dw

/*
 * Finds the weapon in awake, unless one was set beforehand, so that onEnable can copy the
 * class-wide bullet count and shot interval into it; the count also becomes the spread's third
 * component.
 */
#include "upgrades/WeaponLevel.h"

#include "core/GameState.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/engine/Object.h"

namespace dw {

void WeaponLevel::awake() {
    if (!projectileWeapon) projectileWeapon = object().getComponent<character::ProjectileWeapon>();
}

void WeaponLevel::onEnable() {
    if (!projectileWeapon) return;
    std::int32_t bullets = gameState(engine()).UpgradeTower.bullet;
    projectileWeapon->projectilesPerShot = bullets;
    projectileWeapon->spread = {0, 0, static_cast<float>(bullets)};
    projectileWeapon->timeBetweenShots = gameState(engine()).UpgradeTower.attackSpeedPercent;
}

}  // namespace dw

#pragma once
// Carries the tower's bullet and attack-speed upgrades into a turret's weapon each time
// the weapon object is enabled: projectiles per shot, their spread, the time between shots.
// A weapon already in play keeps what it copied until it is enabled again.
#include "platform/engine/Component.h"

namespace dw {

namespace character {
class ProjectileWeapon;
}

class WeaponLevel : public engine::Component {
    DW_COMPONENT(WeaponLevel)
public:
    character::ProjectileWeapon* projectileWeapon = nullptr;  ///< found on the object when not set

    void awake() override;
    void onEnable() override;
};

}  // namespace dw

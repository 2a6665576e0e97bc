#pragma once
// On the damage-dealing part of an army unit: each time it is enabled, it deals the damage
// per hit of its type's level. An army type outside 1 to 4 keeps the damage of its template.
#include <cstdint>

#include "platform/engine/Component.h"

namespace dw {

namespace character {
class DamageOnTouch;
}

class ArmyBulletLevel : public engine::Component {
    DW_COMPONENT(ArmyBulletLevel)
public:
    std::int32_t armyId = 0;                            ///< army type of the unit, 1 to 4
    character::DamageOnTouch* damageOnTouch = nullptr;  ///< found on the object when not set

    void awake() override;
    void onEnable() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

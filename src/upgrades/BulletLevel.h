#pragma once
// Carries the tower's damage upgrade into a turret's projectile each time it is enabled
// (fired): damage = damagePercent × the projectile's base damage, in single precision,
// truncated toward zero.
#include <cstdint>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace character {
class DamageOnTouch;
}

class BulletLevel : public engine::Component {
    DW_COMPONENT(BulletLevel)
public:
    character::DamageOnTouch* damageOnTouch = nullptr;  ///< found on the object when not set
    GuardedInt damage1Level{10};                        ///< base damage before the tower's damage upgrade

    /// The damage a projectile of base damage `base` deals at multiplier `percent`.
    static std::int32_t damageOf(float percent, std::int32_t base);

    void awake() override;
    void onEnable() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

#pragma once
// A projectile in flight: moves along its direction every fixed step (so it stands still
// while the game is stopped) and leaves play (is disabled, which returns it to its pool)
// once it has flown its distance. Hitting is its DamageOnTouch's.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw::character {

class Projectile : public engine::Component {
    DW_COMPONENT(Projectile)
public:
    float speed = 10;              ///< world units per second of game time
    float maxDistance = 10;        ///< world units flown before it leaves play
    engine::Vec2 direction{0, 1};  ///< world axes; only its direction matters

    /// Sends the projectile off along `heading` (world axes).
    void Launch(engine::Vec2 heading, float flightSpeed, float distance);
    float travelled() const { return travelled_; }

    void onEnable() override;
    void fixedUpdate() override;
    void reflect(engine::Reflection& r) override;

private:
    float travelled_ = 0;
    /// `direction` made a unit long, worked out again only when `direction` changes: every
    /// projectile flies every step.
    engine::Vec2 headingOf_{0, 1};
    engine::Vec2 heading_{0, 1};
};

}  // namespace dw::character

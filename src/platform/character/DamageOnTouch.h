#pragma once
// Deals a set damage to the health of a character it touches through the physics
// triggers, if that character's object is on the target layer. With `onceOnly` (a
// projectile) it deals it to the first such character only and then leaves play itself.
// Against a character named `bonusAgainst` the damage is `bonusFactor` times as much: a
// unit that counters a kind of unit hits it harder.
#include <cstdint>
#include <string>

#include "platform/character/Layers.h"
#include "platform/engine/Component.h"

namespace dw::character {

class Health;

class DamageOnTouch : public engine::Component {
    DW_COMPONENT(DamageOnTouch)
public:
    std::int32_t damageCaused = 10;
    int targetLayer = kEnemyLayer;
    bool onceOnly = true;      ///< spent by its first hit; the object is then disabled
    std::string bonusAgainst;  ///< the name of the characters it hits harder; empty: none
    float bonusFactor = 1;

    /// The damage one hit deals to `target`.
    std::int32_t damageTo(const engine::Object& target) const;

    /// Characters hit since the object last entered play.
    std::int32_t hits() const { return hits_; }

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void reflect(engine::Reflection& r) override;

private:
    std::int32_t hits_ = 0;
};

}  // namespace dw::character

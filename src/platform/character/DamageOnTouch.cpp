/*
 * Filters trigger touches by layer and living Health before dealing damage. Enabling the object
 * clears its hit count, so a spent projectile can be used again.
 */
#include "platform/character/DamageOnTouch.h"

#include "platform/character/Health.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"

namespace dw::character {

void DamageOnTouch::onEnable() { hits_ = 0; }

void DamageOnTouch::onTriggerEnter(engine::Collider& other) {
    if (onceOnly && hits_ > 0) return;
    engine::Object& target = other.object();
    if (target.layer() != targetLayer || !target.activeInHierarchy()) return;
    Health* health = target.getComponent<Health>();
    if (!health || health->isDead()) return;
    // Counted before the damage is dealt, so a touch arriving during Damage already finds a
    // onceOnly object spent.
    ++hits_;
    health->Damage(damageCaused);
    if (onceOnly) object().setActive(false);
}

void DamageOnTouch::reflect(engine::Reflection& r) {
    r.field("damageCaused", &damageCaused);
    r.field("targetLayer", &targetLayer);
    r.field("onceOnly", &onceOnly);
    r.field("hits", &hits_);
}

}  // namespace dw::character

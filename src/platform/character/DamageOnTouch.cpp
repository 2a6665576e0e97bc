#include "platform/character/DamageOnTouch.h"

#include <cmath>

#include "platform/character/Health.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"

namespace dw::character {

void DamageOnTouch::onEnable() { hits_ = 0; }

std::int32_t DamageOnTouch::damageTo(const engine::Object& target) const {
    if (bonusAgainst.empty() || target.name() != bonusAgainst) return damageCaused;
    return static_cast<std::int32_t>(std::lround(static_cast<double>(damageCaused) * bonusFactor));
}

void DamageOnTouch::onTriggerEnter(engine::Collider& other) {
    if (onceOnly && hits_ > 0) return;
    engine::Object& target = other.object();
    if (target.layer() != targetLayer || !target.activeInHierarchy()) return;
    Health* health = target.getComponent<Health>();
    if (!health || health->isDead()) return;
    ++hits_;
    health->Damage(damageTo(target));
    if (onceOnly) object().setActive(false);
}

void DamageOnTouch::reflect(engine::Reflection& r) {
    r.field("damageCaused", &damageCaused);
    r.field("targetLayer", &targetLayer);
    r.field("onceOnly", &onceOnly);
    r.field("bonusAgainst", &bonusAgainst);
    r.field("bonusFactor", &bonusFactor);
    r.field("hits", &hits_);
}

}  // namespace dw::character

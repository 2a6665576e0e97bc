#include "upgrades/BulletLevel.h"

#include <cmath>
#include <limits>

#include "platform/character/DamageOnTouch.h"
#include "platform/engine/Object.h"

namespace dw {

std::int32_t BulletLevel::damageOf(float percent, std::int32_t base) {
    float product = percent * static_cast<float>(base);
    // Truncation of a product beyond the 32-bit range (or not a number) is held at the range.
    if (std::isnan(product)) return 0;
    constexpr float kHighest = 2147483520.0f;  // the largest float below 2^31
    if (product >= kHighest) return std::numeric_limits<std::int32_t>::max();
    if (product <= -kHighest) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);
}

void BulletLevel::awake() {
    if (!damageOnTouch) damageOnTouch = object().getComponent<character::DamageOnTouch>();
}

void BulletLevel::onEnable() {
    if (damageOnTouch) damageOnTouch->damageCaused = damageOf(gameState(engine()).UpgradeTower.damagePercent, damage1Level);
}

void BulletLevel::reflect(engine::Reflection& r) { r.field("damage1Level", &damage1Level); }

}  // namespace dw

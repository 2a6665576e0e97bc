/*
 * Keeps hit points and turns their loss into leaving play. Damage and Kill both end in Die, and
 * enabling the object again refills it from initialHealth.
 */
#include "platform/character/Health.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace dw::character {

void Health::SetHealth(std::int32_t value) {
    currentHealth = value;
    initialHealth = value;
    maximumHealth = value;
}

void Health::onEnable() {
    diedInPlay_ = false;
    damageTaken_ = 0;
    currentHealth = initialHealth;
}

void Health::Damage(std::int32_t amount) {
    if (diedInPlay_ || amount < 0 || !object().activeInHierarchy()) return;
    // Only health that was there counts as taken: 8 damage on 5 health adds 5 to damageTaken.
    std::int32_t taken = std::min(amount, std::max(currentHealth, 0));
    currentHealth -= taken;
    damageTaken_ += taken;
    if (currentHealth <= 0) Die();
}

void Health::Kill() {
    if (diedInPlay_ || !object().activeInHierarchy()) return;
    damageTaken_ += std::max(currentHealth, 0);
    currentHealth = 0;
    Die();
}

void Health::Die() {
    // Set before the object is disabled, so code reacting to the disabling already sees a death.
    diedInPlay_ = true;
    object().setActive(false);
}

void Health::reflect(engine::Reflection& r) {
    r.field("currentHealth", &currentHealth);
    r.field("initialHealth", &initialHealth);
    r.field("maximumHealth", &maximumHealth);
    r.field("leftPlayInGame", &diedInPlay_);
    r.field("damageTaken", &damageTaken_);
    r.operation("Kill", [this] { Kill(); });
    r.operationInt("Damage", [this](std::int32_t amount) { Damage(amount); });
}

}  // namespace dw::character

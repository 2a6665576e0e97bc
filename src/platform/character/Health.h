#pragma once
// Health of a character (an enemy, a unit, a die, a base): current, initial and maximum
// hit points as whole numbers. When the current health is used up, or on Kill, the
// character leaves play: its object is disabled. Whether it left play that way, rather
// than by a scene teardown or a pool taking it back, is kept until it is enabled again,
// so reactions to the disabling can tell a death from a clean-up.
#include <cstdint>

#include "platform/engine/Component.h"

namespace dw::character {

class Health : public engine::Component {
    DW_COMPONENT(Health)
public:
    std::int32_t currentHealth = 1;
    std::int32_t initialHealth = 1;  ///< the current health each time the character enters play
    std::int32_t maximumHealth = 1;

    /// Sets current, initial and maximum health at once.
    void SetHealth(std::int32_t value);
    /// Takes `amount` hit points off; at zero or below the character dies. A character
    /// out of play, or a negative amount, changes nothing.
    void Damage(std::int32_t amount);
    /// Uses up all health at once.
    void Kill();

    bool isDead() const { return diedInPlay_; }
    /// True from a death in play until the object is enabled again.
    bool leftPlayInGame() const { return diedInPlay_; }
    /// Damage taken since the character last entered play.
    std::int32_t damageTaken() const { return damageTaken_; }

    void onEnable() override;
    void reflect(engine::Reflection& r) override;

private:
    void Die();
    bool diedInPlay_ = false;
    std::int32_t damageTaken_ = 0;
};

}  // namespace dw::character

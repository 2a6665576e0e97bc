#pragma once
// What the window draws above a character: the share of its health left. Data only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw::character {

class Health;

class HealthBar : public engine::Component {
    DW_COMPONENT(HealthBar)
public:
    Health* health = nullptr;        ///< the character's health; found on the object when not set
    engine::Vec2 size{0.9f, 0.12f};  ///< world units
    engine::Vec2 offset{0, 0.6f};    ///< from the object's position, world units
    engine::Color fill{220, 60, 60, 255};
    bool shown = true;  ///< false: the character's health is shown elsewhere (a boss's bar across the field)

    /// Current over maximum health, 0 to 1 (0 when the maximum is not positive).
    float fraction() const;

    void awake() override;
};

}  // namespace dw::character

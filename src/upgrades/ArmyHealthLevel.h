#pragma once
// On an army unit: each time the unit enters play, its health takes the hit points of its
// type's level (initial and maximum health alike). An army type outside 1 to 4 keeps the
// health of its template.
#include <cstdint>

#include "platform/engine/Component.h"

namespace dw {

namespace character {
class Health;
}

class ArmyHealthLevel : public engine::Component {
    DW_COMPONENT(ArmyHealthLevel)
public:
    std::int32_t armyId = 0;              ///< army type of the unit, 1 to 4
    character::Health* health = nullptr;  ///< the unit's health; found on the object when not set

    void awake() override;
    void onEnable() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

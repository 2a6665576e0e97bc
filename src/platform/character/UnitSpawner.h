#pragma once
// The unit spawner of the fight scenes: creates one unit from its template at the
// spawner's place and returns it; the unit then acts on its own. Successive units come on
// a little apart across the line of march (0, −spread, +spread, −2 spread, +2 spread, then
// again), so a column of them does not stand in one spot.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace dw::character {

class UnitSpawner : public engine::Component {
    DW_COMPONENT(UnitSpawner)
public:
    std::string unitTemplate;
    float spread = 0.3f;  ///< world units between neighbouring places on the line

    /// The new unit, or null when the template does not exist.
    engine::Object* Spawn();
    std::int32_t spawned() const { return spawned_; }

    void reflect(engine::Reflection& r) override;

private:
    std::int32_t spawned_ = 0;
};

}  // namespace dw::character

#pragma once
// An enemy's walk: every physics step it moves `speed` along `direction`, taken in its own
// axes, with no factor for elapsed time (so it stands still while the game is stopped).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw {

class MovementEnemy : public engine::Component {
    DW_COMPONENT(MovementEnemy)
public:
    engine::Vec2 direction{0, -1};  ///< only its direction matters
    float speed = 0.02f;            ///< world units per physics step

    void fixedUpdate() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

#pragma once
#include "platform/engine/Component.h"

namespace dw {

/// On every die a raid base can place: a die going out of play, destroyed in the fight or
/// removed with the scene, counts as gone and pays the player 10 battle energy.
class DestroyDice : public engine::Component {
    DW_COMPONENT(DestroyDice)
public:
    void onDisable() override;
};

}  // namespace dw

#pragma once
// The end of a battle, on each side's base: when the base is taken out of play in the
// fight, its window (defeat on the player's base, victory on the opponent's) is shown with
// its sound and the game is stopped. A base disabled in any other way (the scene torn
// down when the player leaves) shows nothing.
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class AudioSource;
}
namespace character {
class Health;
}

class PvpWinLose : public engine::Component {
    DW_COMPONENT(PvpWinLose)
public:
    engine::Object* winLoseWindow = nullptr;
    engine::AudioSource* winLoseSound = nullptr;
    character::Health* health = nullptr;  ///< the base's health; found on the object when not set

    void awake() override;
    void onDisable() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

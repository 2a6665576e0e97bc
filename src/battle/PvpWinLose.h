#pragma once
// The end of a battle, on each side's base: when the base is taken out of play in the
// fight, its window (defeat on the player's base, victory on the opponent's) is shown with
// its sound and the game is stopped. A base disabled in any other way (the scene torn
// down when the player leaves) shows nothing.
//
// A fight has one result. When both bases fall in the same frame it is a draw, and a draw
// counts as a defeat for the attacker: the player neither destroyed the opponent's base
// and kept their own, so the defeat window replaces a victory window shown in that frame.
// A base falling after a result was shown in an earlier frame changes nothing.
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
    bool playersBase = false;             ///< the defeat side: its window wins a draw
    PvpWinLose* rival = nullptr;          ///< the other base's result

    /// Whether this base's window is the fight's result.
    bool shown() const { return shownFrame_ >= 0; }

    void awake() override;
    void onDisable() override;
    void reflect(engine::Reflection& r) override;

private:
    void show();
    void withdraw();
    long long shownFrame_ = -1;  ///< the frame its window opened in
};

}  // namespace dw

#pragma once
// The raid's controller, on the scene object named "BattleController": the player's
// battle energy (60 at the start, 10 more for every die destroyed, never more with
// time), the victory test every 3 seconds of game time (every die the base placed is
// gone), and the defeat test 3 seconds after one of the player's units went out of play
// (no energy left and no unit in play). The first window shown is the raid's one result
// and stops the game.
//
// The two dice counters are class-wide and never reset: tearing a raid down disables
// every die still standing, which counts it as gone, so they are equal again whenever a
// new raid starts.
#include <cstdint>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class BattleResources : public engine::Component {
    DW_COMPONENT(BattleResources)
public:
    static constexpr const char* kObjectName = "BattleController";
    static constexpr std::int32_t kEnergyPerDie = 10;

    engine::Text* energyBattleText = nullptr;
    engine::Object* winWindow = nullptr;
    engine::Object* loseWindow = nullptr;
    engine::AudioSource* winSound = nullptr;
    engine::AudioSource* loseSound = nullptr;
    std::vector<engine::Object*> army;  ///< found by the last defeat test; valid during that frame only

    void RefreshResources();
    /// The victory test.
    void Win();
    /// Starts the defeat test, 3 seconds from now.
    void CheckDeathArmy();

    void start() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence WinWindow();
    engine::Sequence RefreshInfo();
    engine::Sequence CheckArmy();
    void showResult(engine::Object* window, engine::AudioSource* sound);
    bool everyDieGone() const;
    std::int32_t armyFound_ = 0;
    bool resultShown_ = false;  ///< a window has opened: the raid's result stands
};

}  // namespace dw

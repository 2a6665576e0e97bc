#pragma once
// The hint for a player stuck at a level: after three defeats at the wall in a row (a level
// won ends the streak), it points to what would help. An upgrade of the dice ready in the
// Tower comes first, then one of the army; with neither, the cards are short and the Shop's
// chests bring more. It is a pop-up of the stack, shown once a streak, only once the defeat
// window has closed and while no other pop-up and no tutorial step is showing; its button
// opens the screen it names, and the Tower (or Army, or Shop) button pulses until the player
// opens that screen.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw {

namespace engine {
class Button;
class Text;
}  // namespace engine

class StuckHint : public engine::Component {
    DW_COMPONENT(StuckHint)
public:
    static constexpr std::int32_t kDefeatsBeforeHint = 3;
    static constexpr double kPulsesPerSecond = 1.5;

    enum class Help {
        Tower,
        Army,
        Shop
    };
    /// What the hint says and which HUD button it sends the player to.
    struct Pointer {
        std::string line;
        std::string go;
        engine::Button* opener = nullptr;  ///< the HUD button that opens the screen
        engine::Object* screen = nullptr;  ///< the screen it opens
    };

    engine::Object* popUp = nullptr;
    engine::Text* lineText = nullptr;
    engine::Button* goButton = nullptr;
    engine::Object* defeatWindow = nullptr;  ///< the hint waits for it to close
    std::array<Pointer, 3> pointers{};       ///< by Help
    std::function<bool()> towerUpgradeReady;
    std::function<bool()> armyUpgradeReady;
    std::function<bool()> tutorialShowing;

    /// Three defeats in a row, not yet hinted, and nothing else on the screen.
    bool Due() const;
    void Show();
    void Close();
    /// Closes the hint and opens the screen it names.
    void Go();
    Help help() const { return help_; }

    void update() override;
    void reflect(engine::Reflection& r) override;

private:
    void Pulse();
    const Pointer& pointer() const { return pointers[static_cast<std::size_t>(help_)]; }
    Help help_ = Help::Tower;
    std::string helpName_ = "tower";
    bool shown_ = false;
    bool pulsing_ = false;
    double pulseClock_ = 0;
    engine::Color restColor_{};
};

}  // namespace dw

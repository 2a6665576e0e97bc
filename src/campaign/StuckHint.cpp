// The stuck player's hint: when it shows, what it says, and the pulse of the button it names.
#include "campaign/StuckHint.h"

#include <cmath>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
bool showing(const engine::Object* object) { return object && object->activeInHierarchy(); }
bool asks(const std::function<bool()>& question) { return question && question(); }
}  // namespace

// Asked each frame by update(). A missing pop-up also answers no, so update() does not spend the
// streak's one hint on nothing.
bool StuckHint::Due() const {
    const auto& level = gameState(engine()).LevelManager;
    if (level.defeatsInARow < kDefeatsBeforeHint || level.stuckHintShown) return false;
    if (!popUp || showing(popUp) || showing(defeatWindow) || asks(tutorialShowing)) return false;
    // Show() stops the game and Close() may set the scale back to 1, so a game that is already
    // stopped is left alone.
    if (engine().timeScale() == 0) return false;
    return engine::topPopUp(scene()) == nullptr;
}

void StuckHint::Show() {
    help_ = asks(towerUpgradeReady) ? Help::Tower : asks(armyUpgradeReady) ? Help::Army
                                                                           : Help::Shop;
    helpName_ = help_ == Help::Tower ? "tower" : help_ == Help::Army ? "army"
                                                                     : "shop";
    if (lineText) lineText->text = pointer().line;
    if (goButton) goButton->label = pointer().go;
    auto& level = gameState(engine()).LevelManager;
    // Due() tests this flag, so the hint does not come straight back on the frame after it is
    // closed.
    level.stuckHintShown = true;
    keys::stuckHintShown.write(engine().guardedPrefs(), true);
    if (pulsing_ && pointer().opener) pointer().opener->color = restColor_;
    pulsing_ = pointer().opener != nullptr;
    if (pulsing_) restColor_ = pointer().opener->color;
    if (popUp) popUp->setActive(true);
    shown_ = true;
    engine().setTimeScale(0);
}

// The game runs again unless another pop-up still holds it.
void StuckHint::Close() {
    if (!showing(popUp)) return;
    // Hidden before the stack is searched, so that the hint does not count as the pop-up that
    // still holds the game.
    popUp->setActive(false);
    shown_ = false;
    if (engine::topPopUp(scene()) == nullptr) engine().setTimeScale(1);
}

void StuckHint::Go() {
    if (!showing(popUp)) return;
    // Closing comes first: the time scale is settled before the press brings up another screen.
    Close();
    if (pointer().opener) pointer().opener->press();
}

void StuckHint::Pulse() {
    engine::Button* opener = pointer().opener;
    if (!opener) return;
    if (showing(pointer().screen)) {
        pulsing_ = false;
        opener->color = restColor_;
        return;
    }
    // Unscaled time keeps the button pulsing while Show() holds the time scale at 0.
    pulseClock_ += engine().unscaledDeltaTime();
    const double glow = 0.5 + 0.5 * std::sin(pulseClock_ * kPulsesPerSecond * 2 * M_PI);
    // Moves a channel up to 60% of the way to 255: 100 stays 100 at glow 0 and becomes 193 at glow
    // 1. It starts from restColor_, not the current colour, so the lifts do not add up from frame
    // to frame.
    auto lift = [glow](std::uint8_t channel) { return static_cast<std::uint8_t>(channel + (255 - channel) * 0.6 * glow); };
    opener->color = {lift(restColor_.r), lift(restColor_.g), lift(restColor_.b), restColor_.a};
}

void StuckHint::update() {
    if (pulsing_) Pulse();
    if (Due()) Show();
    // Read back from the pop-up itself, which may also be hidden without Close().
    shown_ = showing(popUp);
}

void StuckHint::reflect(engine::Reflection& r) {
    r.field("shown", &shown_);
    r.field("help", &helpName_);
    r.field("pulsing", &pulsing_);
    r.field("popUp", &popUp);
    r.field("lineText", &lineText);
    r.operation("Show", [this] { Show(); });
    r.operation("Close", [this] { Close(); });
    r.operation("Go", [this] { Go(); });
}

}  // namespace dw

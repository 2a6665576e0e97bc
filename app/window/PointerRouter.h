#pragma once
// Who a press of the primary pointer belongs to. A press on a button or a panel belongs to
// the user interface and never reaches the world beneath it; a button is pressed when the
// pointer is released over the same button it went down on (sliding off cancels). Any
// other press belongs to the world: it, the moves while held and the release go to the
// engine's input for the next frame. Points are canvas pixels.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace dw::engine {
class Engine;
class Button;
}  // namespace dw::engine

namespace dw::app {

class PointerRouter {
public:
    void press(engine::Engine& engine, engine::Vec2 canvas);
    void move(engine::Engine& engine, engine::Vec2 canvas);
    /// True when the release pressed a button.
    bool release(engine::Engine& engine, engine::Vec2 canvas);
    /// Forgets a press on the user interface (the window lost focus, the scene changed).
    void cancel();

    /// The button held down right now, so the window can draw it pressed; null when none.
    const engine::Button* heldButton() const;
    /// True while a press that went to the world is held.
    bool worldHeld() const { return owner_ == Owner::World; }

private:
    enum class Owner {
        None,
        Button,
        Interface,
        World
    };
    engine::Button* liveButton() const;

    Owner owner_ = Owner::None;
    engine::Button* button_ = nullptr;
    engine::ObjectRef buttonObject_;  ///< tells whether the button's object still exists
};

}  // namespace dw::app

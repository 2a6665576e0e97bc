/*
 * Remembers who took the pointer at the press and uses that to decide which later events reach the
 * engine's input queue. The release clears the owner, as does a cancel unless the world holds the
 * press.
 */
#include "window/PointerRouter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw::app {

using engine::PointerEvent;

void PointerRouter::press(engine::Engine& engine, engine::Vec2 canvas) {
    engine::Scene* scene = engine.currentScene();
    if (!scene) return;
    if (engine::Button* button = engine::buttonAt(*scene, canvas)) {
        owner_ = Owner::Button;
        button_ = button;
        buttonObject_ = button->object().weak_from_this();
        return;
    }
    // Asked only after the button test, so a button is found even where the interface blocks the
    // pointer.
    if (engine::pointerBlockedByUi(*scene, canvas)) {
        owner_ = Owner::Interface;
        return;
    }
    owner_ = Owner::World;
    engine.input().queuePointer(PointerEvent::Down, canvas);
}

void PointerRouter::move(engine::Engine& engine, engine::Vec2 canvas) {
    // Moves with nothing held are queued too, so the engine also sees plain hovering.
    if (owner_ == Owner::None || owner_ == Owner::World) engine.input().queuePointer(PointerEvent::Move, canvas);
}

bool PointerRouter::release(engine::Engine& engine, engine::Vec2 canvas) {
    Owner owner = owner_;
    // Must come before the reset below: liveButton() answers null once owner_ is None.
    engine::Button* pressed = liveButton();
    owner_ = Owner::None;
    button_ = nullptr;
    buttonObject_.reset();
    if (owner == Owner::World) {
        engine.input().queuePointer(PointerEvent::Up, canvas);
        return false;
    }
    if (owner != Owner::Button || !pressed || !engine.currentScene()) return false;
    if (engine::buttonAt(*engine.currentScene(), canvas) != pressed) return false;
    return pressed->press();
}

void PointerRouter::cancel() {
    if (owner_ == Owner::World) return;  // the world's press ends with its own release
    owner_ = Owner::None;
    button_ = nullptr;
    buttonObject_.reset();
}

engine::Button* PointerRouter::liveButton() const {
    if (owner_ != Owner::Button) return nullptr;
    auto object = buttonObject_.lock();
    // A button whose object is destroyed or inactive by now counts as not held, so its release
    // presses nothing and button_ is not handed out.
    if (!object || object->isDestroyed() || !object->activeInHierarchy()) return nullptr;
    return button_;
}

const engine::Button* PointerRouter::heldButton() const { return liveButton(); }

}  // namespace dw::app

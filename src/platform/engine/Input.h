#pragma once
// Pointer and key input as the game sees it during one frame. Events queued between frames
// (by the window or the console) take effect in the input phase of the next frame.
#include <set>
#include <vector>

#include "platform/engine/Math.h"

namespace dw::engine {

enum class Key {
    Space,
    Escape
};

enum class PointerEvent {
    Down,
    Up,
    Move
};

class Input {
public:
    // This frame's state.
    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerScreen() const { return position_; }  ///< canvas pixels
    bool keyWentDown(Key key) const { return keysDown_.contains(key); }

    // Queued for the next frame.
    void queuePointer(PointerEvent event, Vec2 screen) { queue_.push_back({event, screen, Key::Space, false}); }
    void queueKey(Key key) { queue_.push_back({PointerEvent::Move, position_, key, true}); }

    /// The input phase: this frame's flags come from the events queued since the last frame.
    void beginFrame();

private:
    struct Queued {
        PointerEvent event;
        Vec2 position;
        Key key;
        bool isKey;
    };
    std::vector<Queued> queue_;
    bool wentDown_ = false, wentUp_ = false, held_ = false;
    Vec2 position_{};
    std::set<Key> keysDown_;
};

}  // namespace dw::engine

/*
 * Folds the queued events, in the order they came, into the state the game reads for one frame.
 */
#include "platform/engine/Input.h"

namespace dw::engine {

void Input::beginFrame() {
    wentDown_ = wentUp_ = false;
    keysDown_.clear();
    for (const Queued& q : queue_) {
        if (q.isKey) {
            keysDown_.insert(q.key);
            continue;
        }
        position_ = q.position;
        if (q.event == PointerEvent::Down) {
            // A press and release in one batch set both flags and leave held_ false.
            wentDown_ = true;
            held_ = true;
        } else if (q.event == PointerEvent::Up) {
            wentUp_ = true;
            held_ = false;
        }
    }
    queue_.clear();
}

}  // namespace dw::engine

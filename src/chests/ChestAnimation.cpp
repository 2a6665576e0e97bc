/*
 * Watches how many plays the animator has recorded and turns a rise in that number into one
 * sine-shaped jump of the image, always worked out from the resting rectangle taken in start.
 */
#include "chests/ChestAnimation.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

void ChestAnimation::start() {
    if (image) rest_ = image->rect;
}

void ChestAnimation::update() {
    if (!animator || !image) return;
    // Several plays since the last update make one jump, and a play during a jump restarts it.
    if (animator->played.size() > plays_) {
        plays_ = animator->played.size();
        playing_ = 0;
        if (!openPicture.empty()) image->picture = openPicture;
    }
    if (playing_ < 0) return;
    playing_ += static_cast<float>(engine().deltaTime());
    float t = std::min(playing_ / seconds, 1.0f);
    float grow = 1 + lift * std::sin(t * std::numbers::pi_v<float>);
    // The horizontal centre and y + h stay as at rest: at grow 1.14 a picture 100 wide becomes 114
    // wide and begins 7 further left.
    image->rect = {rest_.x - rest_.w * (grow - 1) / 2, rest_.y - rest_.h * (grow - 1), rest_.w * grow, rest_.h * grow};
    if (t >= 1) {
        // The exact resting rectangle is put back, so no rounding is left over.
        image->rect = rest_;
        playing_ = -1;
    }
}

}  // namespace dw

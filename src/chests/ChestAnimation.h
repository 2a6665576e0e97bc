#pragma once
// How the chest's open animation looks: each time the chest's animator plays `reopenChest`
// the lid springs open and the chest jumps once, over `seconds` of game time. Only the
// picture changes; the reveal itself is the chest's opener's.
#include <cstddef>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw {

namespace engine {
class Animator;
class Image;
}  // namespace engine

class ChestAnimation : public engine::Component {
    DW_COMPONENT(ChestAnimation)
public:
    engine::Animator* animator = nullptr;
    engine::Image* image = nullptr;
    std::string openPicture;  ///< shown from the first play on
    float seconds = 0.35f;    ///< game seconds of one jump
    float lift = 0.14f;       ///< how much larger the chest grows at the top of a jump

    void start() override;
    void update() override;

private:
    engine::Rect rest_{};
    std::size_t plays_ = 0;
    float playing_ = -1;  ///< seconds into the current jump; negative between jumps
};

}  // namespace dw

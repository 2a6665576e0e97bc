#pragma once
// An orthographic camera over the portrait canvas: converts canvas pixels to world points.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw::engine {

class Camera : public Component {
    DW_COMPONENT(Camera)
public:
    static constexpr float kCanvasWidth = 540;   ///< pixels
    static constexpr float kCanvasHeight = 960;  ///< pixels

    float orthographicSize = 8;  ///< half the visible height, world units
    float fieldTop = 0;          ///< canvas pixels: the window draws the world only below this line

    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    float pixelsPerUnit() const { return kCanvasHeight / (2 * orthographicSize); }
};

}  // namespace dw::engine

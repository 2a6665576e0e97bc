/*
 * Converts between canvas pixels and world points around the camera's position. Pixel y grows
 * downward and world y upward, hence the opposite signs.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Object.h"

namespace dw::engine {

Vec3 Camera::screenToWorld(Vec2 screen) const {
    Vec3 eye = object().position();
    // At size 8 this is 960 / 16 = 60, so pixel x 330 lies one unit right of the eye.
    float ppu = pixelsPerUnit();
    return {eye.x + (screen.x - kCanvasWidth / 2) / ppu, eye.y - (screen.y - kCanvasHeight / 2) / ppu, 0};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 eye = object().position();
    float ppu = pixelsPerUnit();
    return {kCanvasWidth / 2 + (world.x - eye.x) * ppu, kCanvasHeight / 2 - (world.y - eye.y) * ppu};
}

}  // namespace dw::engine

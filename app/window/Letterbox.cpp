/*
 * Fits the fixed canvas into an output size as one scale and two offsets, then maps points and
 * rectangles between the two with them.
 */
#include "window/Letterbox.h"

#include <algorithm>

#include "platform/engine/Camera.h"

namespace dw::app {

using engine::Camera;

Letterbox Letterbox::fit(int width, int height) {
    // At least one pixel a side keeps the scale above zero, which toCanvas divides by.
    float w = static_cast<float>(std::max(width, 1));
    float h = static_cast<float>(std::max(height, 1));
    Letterbox box;
    box.scale = std::min(w / Camera::kCanvasWidth, h / Camera::kCanvasHeight);
    // An output of 1080 × 2160 gets scale 2, decided by its width, and bars of 120 pixels above
    // and below.
    box.offsetX = (w - Camera::kCanvasWidth * box.scale) / 2;
    box.offsetY = (h - Camera::kCanvasHeight * box.scale) / 2;
    return box;
}

engine::Vec2 Letterbox::toCanvas(engine::Vec2 pixel) const {
    return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale};
}

engine::Vec2 Letterbox::toPixels(engine::Vec2 canvas) const {
    return {offsetX + canvas.x * scale, offsetY + canvas.y * scale};
}

engine::Rect Letterbox::toPixels(engine::Rect canvas) const {
    engine::Vec2 corner = toPixels(engine::Vec2{canvas.x, canvas.y});
    return {corner.x, corner.y, canvas.w * scale, canvas.h * scale};
}

engine::Rect Letterbox::canvasRect() const {
    return toPixels(engine::Rect{0, 0, Camera::kCanvasWidth, Camera::kCanvasHeight});
}

}  // namespace dw::app

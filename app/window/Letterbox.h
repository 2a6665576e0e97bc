#pragma once
// The game's portrait canvas (540 × 960 pixels) fitted into a window of any size: scaled as
// large as fits, kept in proportion, and centred between bars. Window pixels here are the
// renderer's output pixels, which on a high-density screen outnumber the window's points.
#include "platform/engine/Math.h"

namespace dw::app {

struct Letterbox {
    float scale = 1;    ///< output pixels per canvas pixel
    float offsetX = 0;  ///< left bar's width, output pixels
    float offsetY = 0;  ///< top bar's height, output pixels

    /// The fit of the canvas into an output of `width` × `height` pixels.
    static Letterbox fit(int width, int height);

    engine::Vec2 toCanvas(engine::Vec2 pixel) const;
    engine::Vec2 toPixels(engine::Vec2 canvas) const;
    engine::Rect toPixels(engine::Rect canvas) const;
    /// The canvas itself, in output pixels.
    engine::Rect canvasRect() const;
};

}  // namespace dw::app

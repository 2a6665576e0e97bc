/*
 * Holds a PNG file or an SDL surface as one RGBA32 copy and measures areas of it. An area arrives
 * in canvas units, pixelArea turns it into whole pixels clipped to the picture, and mean and
 * countUnlike walk those through at. A failed load leaves no surface, so both sizes are 0, the
 * clipped area is empty and no pixel is read.
 */
#include "ScreenPicture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "window/Letterbox.h"

namespace dw::test {

float MeanColour::distanceTo(const MeanColour& other) const {
    return std::abs(r - other.r) + std::abs(g - other.g) + std::abs(b - other.b);
}

ScreenPicture::ScreenPicture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
        surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
}

ScreenPicture::ScreenPicture(SDL_Surface* surface) : surface_(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {}

int ScreenPicture::width() const { return surface_ ? surface_->w : 0; }
int ScreenPicture::height() const { return surface_ ? surface_->h : 0; }

SDL_Color ScreenPicture::at(int x, int y) const {
    // Rows are stepped by pitch, in bytes, since a row may be padded beyond width * 4. The caller
    // keeps x and y inside a loaded picture.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    const Uint8* p = row + static_cast<ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

namespace {
SDL_Rect pixelArea(const ScreenPicture& picture, engine::Rect canvas) {
    engine::Rect r = app::Letterbox::fit(picture.width(), picture.height()).toPixels(canvas);
    // The edges are cut to whole pixels, not the size: x 10.6 with width 5.2 runs from 10 to 15,
    // five pixels.
    int x0 = std::clamp(static_cast<int>(r.x), 0, picture.width());
    int y0 = std::clamp(static_cast<int>(r.y), 0, picture.height());
    int x1 = std::clamp(static_cast<int>(r.x + r.w), 0, picture.width());
    int y1 = std::clamp(static_cast<int>(r.y + r.h), 0, picture.height());
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

MeanColour ScreenPicture::mean(engine::Rect canvas) const {
    SDL_Rect area = pixelArea(*this, canvas);
    double r = 0, g = 0, b = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            SDL_Color c = at(x, y);
            r += c.r, g += c.g, b += c.b;
        }
    // At least 1, so an empty area gives black instead of a division by zero.
    double n = std::max(1, area.w * area.h);
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
}

int ScreenPicture::countUnlike(engine::Rect canvas, SDL_Color colour, int tolerance) const {
    SDL_Rect area = pixelArea(*this, canvas);
    int count = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            SDL_Color c = at(x, y);
            int d = std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b);
            if (d > tolerance) ++count;
        }
    return count;
}

engine::Rect inner(engine::Rect r, float share) {
    // Share 0.6 leaves a margin of 0.2 on each side: a width of 100 becomes 60, starting 20 in.
    float margin = (1 - share) / 2;
    return {r.x + r.w * margin, r.y + r.h * margin, r.w * share, r.h * share};
}

}  // namespace dw::test

#pragma once
// A PNG written by the game, read back for its pixels; canvas rectangles are found in it
// through the same letterbox the window draws with.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/engine/Math.h"

namespace dw::test {

struct MeanColour {
    float r = 0, g = 0, b = 0;
    /// Sum of the channels' differences, 0 to 765.
    float distanceTo(const MeanColour& other) const;
};

class ScreenPicture {
public:
    /// Reads a PNG; empty() when it cannot be read.
    explicit ScreenPicture(const std::filesystem::path& file);
    /// Wraps pixels drawn in memory (a surface in RGBA32).
    explicit ScreenPicture(SDL_Surface* surface);
    bool empty() const { return !surface_; }
    int width() const;
    int height() const;
    /// The mean colour of a rectangle given in canvas pixels.
    MeanColour mean(engine::Rect canvas) const;
    /// How many pixels of a canvas rectangle differ from `colour` by more than `tolerance`.
    int countUnlike(engine::Rect canvas, SDL_Color colour, int tolerance) const;
    SDL_Color at(int x, int y) const;

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

/// The middle share of a rectangle (a cell's face without its border).
engine::Rect inner(engine::Rect r, float share = 0.6f);

}  // namespace dw::test

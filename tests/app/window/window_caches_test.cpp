// The window's caches stay within their caps however many texts and sizes a long game
// shows (rolling counters, "+N" bounties, pictures popping through every size), and what
// is drawn every frame stays kept while the rest is let go; a picture is kept at the size it
// is drawn, painted in parts that join without a seam.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "window/PictureBook.h"
#include "window/TextCache.h"

namespace dw::app {
namespace {

/// A software renderer drawing into memory, no display needed.
class Caches : public ::testing::Test {
protected:
    Caches() : surface_(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32)), renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    ~Caches() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

TEST_F(Caches, TextKeepsItsLinesLayoutsAndFontsWithinTheirCapsAndTheLineInUse) {
    TextCache text(renderer_);
    int w = 0, h = 0;
    SDL_Texture* title = nullptr;
    for (int frame = 0; frame < 100; ++frame) {
        SDL_Texture* now = text.line("Level 1", 30, true, w, h);
        if (title) {
            EXPECT_EQ(now, title) << "the line drawn every frame was painted again in frame " << frame;
        }
        title = now;
        for (int i = 0; i < 40; ++i) {  // a new amount every time, at a size of its own now and then
            std::string amount = "+" + std::to_string(frame * 40 + i);
            text.draw(amount, {0, 0, 200, 60}, {static_cast<float>(12 + (frame + i) % 40), {255, 255, 255, 255}, engine::Text::Align::Left, i % 2 == 0});
        }
        text.endFrame();
        ASSERT_LE(text.linesKept(), TextCache::kMostLines) << "frame " << frame;
        ASSERT_LE(text.layoutsKept(), TextCache::kMostLayouts) << "frame " << frame;
        ASSERT_LE(text.fontsOpen(), TextCache::kMostFonts) << "frame " << frame;
    }
    EXPECT_GT(text.linesKept(), TextCache::kMostLines / 2) << "the cache let go of more than it had to";
}

TEST_F(Caches, PicturesKeepTheirTexturesWithinTheCap) {
    TextCache text(renderer_);
    PictureBook pictures(renderer_, text);
    for (int frame = 0; frame < 90; ++frame) {
        for (int i = 0; i < 6; ++i) {  // a die popping through every size up to most of the window
            float side = static_cast<float>(40 + frame * 5 + i);
            pictures.draw("cell", {0, 0, side, side});
        }
        pictures.endFrame();
        ASSERT_LE(pictures.bytesKept(), PictureBook::kMostBytes) << "frame " << frame;
    }
    EXPECT_GT(pictures.picturesKept(), 0u);
}

/// The colour the renderer's target shows at a pixel.
SDL_Color pixelAt(SDL_Renderer* renderer, int x, int y) {
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    SDL_Color c;
    SDL_memcpy(&c, &pixel, sizeof c);
    return c;
}

TEST_F(Caches, APictureIsKeptAtTheSizeItIsDrawnAndLooksTheSameAcrossThePartsItIsPaintedIn) {
    TextCache text(renderer_);
    PictureBook pictures(renderer_, text);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    pictures.draw("cell", {0, 0, 520, 520});  // wider than the part painted at once
    EXPECT_EQ(pictures.bytesKept(), std::size_t{520} * 520 * 4) << "kept at another size than drawn";
    for (int x = 240; x < 480; x += 4) {  // across the seams of the parts, inside the cell's face
        SDL_Color c = pixelAt(renderer_, x, 260);
        ASSERT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{40, 45, 63})) << "at x " << x;
    }
    pictures.draw("gold", {0, 600, 64, 64});
    SDL_Color middle = pixelAt(renderer_, 32, 632);
    EXPECT_EQ((std::array<int, 3>{middle.r, middle.g, middle.b}), (std::array<int, 3>{252, 214, 84})) << "the coin's middle";
    EXPECT_EQ(pictures.bytesKept(), std::size_t{520} * 520 * 4 + std::size_t{64} * 64 * 4);
}

}  // namespace
}  // namespace dw::app

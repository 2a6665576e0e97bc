// How the window's pictures land on the screen: an unturned picture shows the very pixels
// it was painted with, lined up with the screen's, wherever its area starts within a pixel;
// what lies beneath shows through a picture's uncovered parts and through a faded one, and
// an opaque picture drawn unfaded hides it. The part a picture hides is what it covers
// wholly, and a picture left out there under it looks as if drawn whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/PictureBook.h"
#include "window/TextCache.h"

namespace dw::app {
namespace {

/// A picture book drawing on a small software screen in memory.
class PicturesOnScreen : public ::testing::Test {
protected:
    PicturesOnScreen()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          text_(renderer_),
          pictures_(renderer_, text_) {}
    ~PicturesOnScreen() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    /// The screen's pixels after drawing `picture` over a background of `beneath`.
    std::vector<Uint32> drawn(const std::string& picture, SDL_FRect area, engine::Color tint = {}, SDL_Color beneath = {20, 30, 40, 255}) {
        return drawnThen(picture, area, tint, beneath, {});
    }
    /// The screen after drawing `picture` but for `leftOut`, and then `draw` over it.
    template <class Draw = void (*)()>
    std::vector<Uint32> drawnThen(
        const std::string& picture, SDL_FRect area, engine::Color tint, SDL_Color beneath, SDL_Rect leftOut,
        Draw draw = [] {}) {
        SDL_SetRenderDrawColor(renderer_, beneath.r, beneath.g, beneath.b, beneath.a);
        SDL_RenderClear(renderer_);
        pictures_.draw(picture, area, 0, tint, leftOut);
        draw();
        SDL_RenderFlush(renderer_);
        const auto* pixels = static_cast<const Uint32*>(surface_->pixels);
        return {pixels, pixels + static_cast<std::ptrdiff_t>(kSide) * kSide};
    }

    /// The pixels of `area` (whole pixels) out of a screen's.
    static std::vector<Uint32> within(const std::vector<Uint32>& screen, SDL_Rect area) {
        std::vector<Uint32> part;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) part.push_back(screen[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)]);
        return part;
    }

    static constexpr int kSide = 120;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    TextCache text_;
    PictureBook pictures_;
};

TEST_F(PicturesOnScreen, AnUnturnedPictureShowsItsPaintedPixelsWhereverItsAreaStartsWithinAPixel) {
    // A 50.3 × 40.2 area is painted 51 × 41 pixels; drawn at whole pixels, that size shows them as they are.
    const std::vector<Uint32> painted = drawn("cell", {20, 30, 51, 41});
    for (float start : {0.35f, 0.5f, 0.6f, 0.8f}) {
        EXPECT_EQ(drawn("cell", {19.65f + start, 29.6f + start, 50.3f, 40.2f}), painted) << "starting " << start << " into a pixel";
    }
}

struct Cover {
    const char* picture;
    unsigned char alpha;  ///< of the tint
    bool showsThrough;    ///< what is beneath shows somewhere in the picture's area
};

class PictureCover : public PicturesOnScreen, public ::testing::WithParamInterface<Cover> {};

TEST_P(PictureCover, WhatIsBeneathShowsOnlyThroughUncoveredOrFadedPictures) {
    const Cover c = GetParam();
    const SDL_Rect area{10, 10, 80, 60};
    const SDL_FRect drawnOver{10, 10, 80, 60};
    const engine::Color tint{255, 255, 255, c.alpha};
    const bool differs = within(drawn(c.picture, drawnOver, tint, {200, 30, 30, 255}), area) !=
                         within(drawn(c.picture, drawnOver, tint, {30, 30, 200, 255}), area);
    EXPECT_EQ(differs, c.showsThrough);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureCover,
                         ::testing::Values(Cover{"wall", 255, false},  // bricks and mortar cover every pixel
                                           Cover{"wall", 128, true},   // faded, it lets the background through
                                           Cover{"cell", 255, true},   // its rounded corners are uncovered
                                           Cover{"gold", 255, true}),  // a round coin on a square
                         [](const auto& param) { return std::string(param.param.picture) + "_alpha" + std::to_string(param.param.alpha); });

struct Hiding {
    const char* picture;
    float degrees;
    unsigned char alpha;
    bool whole, none;  ///< hides all of its area; hides nothing
};

class PictureHiding : public PicturesOnScreen, public ::testing::WithParamInterface<Hiding> {};

TEST_P(PictureHiding, HidesWhatItCoversWholly) {
    const Hiding h = GetParam();
    const SDL_FRect area{10.2f, 12.7f, 80.5f, 60.4f};
    const SDL_Rect hidden = pictures_.hides(h.picture, area, h.degrees, {255, 255, 255, h.alpha});
    if (h.none) {
        EXPECT_TRUE(SDL_RectEmpty(&hidden));
        return;
    }
    const SDL_Rect painted{10, 12, 81, 61};  // 81 × 61 pixels centred on the area, on whole pixels
    EXPECT_EQ(SDL_RectEquals(&hidden, &painted), h.whole);
    SDL_Rect inside;
    ASSERT_EQ(SDL_IntersectRect(&hidden, &painted, &inside), SDL_TRUE);
    EXPECT_TRUE(SDL_RectEquals(&inside, &hidden)) << "it hides beyond itself";
    const auto over = [&](SDL_Color beneath) { return within(drawn(h.picture, area, {255, 255, 255, h.alpha}, beneath), hidden); };
    EXPECT_EQ(over({200, 30, 30, 255}), over({30, 30, 200, 255})) << "what it hides shows through";
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureHiding,
                         ::testing::Values(Hiding{"wall", 0, 255, true, false}, Hiding{"cell", 0, 255, false, false},
                                           Hiding{"die1", 0, 255, false, false}, Hiding{"cell", 0, 128, false, true},
                                           Hiding{"cell", 30, 255, false, true}),
                         [](const auto& param) {
                             return std::string(param.param.picture) + (param.param.degrees != 0 ? "_turned" : "") +
                                    (param.param.alpha < 255 ? "_faded" : "");
                         });

TEST_F(PicturesOnScreen, APictureLeftOutWhereADieHidesItLooksAsIfDrawnWholeUnderTheDie) {
    const SDL_FRect cell{10.4f, 10.4f, 90.2f, 90.2f}, die{18.1f, 18.3f, 74.6f, 74.2f};
    const SDL_Rect hidden = pictures_.hides("die1", die);
    ASSERT_FALSE(SDL_RectEmpty(&hidden));
    const SDL_Color beneath{20, 30, 40, 255};
    const auto withDie = [&] { pictures_.draw("die1", die); };
    EXPECT_EQ(drawnThen("cell", cell, {}, beneath, hidden, withDie), drawnThen("cell", cell, {}, beneath, {}, withDie));
    const std::vector<Uint32> alone = drawnThen("cell", cell, {}, beneath, hidden);
    const std::vector<Uint32> untouched(static_cast<std::size_t>(hidden.w * hidden.h), alone.front());
    EXPECT_EQ(within(alone, hidden), untouched) << "the part left out was drawn";
}

}  // namespace
}  // namespace dw::app

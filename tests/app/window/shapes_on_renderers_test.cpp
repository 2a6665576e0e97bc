// A translucent rounded rectangle on each renderer the window may draw with (SDL's own
// software one, and OpenGL on a virtual display, which fills it in other pieces): one even
// colour inside, with neither a seam where pieces overlap nor a gap between them, and its
// corners cut; the part of one below a line likewise, with nothing above the line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "window/GraphicsDrivers.h"
#include "window/Paint.h"

namespace dw::app {
namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr SDL_Color kBackground{10, 12, 16, 255};
constexpr engine::Color kTranslucent{200, 120, 40, 128};
constexpr SDL_FRect kArea{20.3f, 15.6f, 110.5f, 70.2f};
constexpr float kRadius = 20;

enum class Drawer {
    Software,
    OpenGl
};

/// Draws on a target texture of the renderer asked for, and reads its pixels back.
class OnEachRenderer : public ::testing::TestWithParam<Drawer> {
protected:
    void SetUp() override {
        if (GetParam() == Drawer::Software) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
        } else {
            if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
            display_ = std::make_unique<test::VirtualDisplay>(kWidth * 2, kHeight * 2);
            ASSERT_TRUE(display_->ready()) << "Xvfb did not start";
            setenv("DISPLAY", display_->name().c_str(), 1);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            window_ = SDL_CreateWindow("shapes", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
            ASSERT_NE(window_, nullptr) << SDL_GetError();
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            ASSERT_NE(renderer_, nullptr) << SDL_GetError();
            app::keepGraphicsDriversLoaded();  // as the game's window does
            SDL_RendererInfo info;
            SDL_GetRendererInfo(renderer_, &info);
            if (std::string(info.name).rfind("opengl", 0) != 0) GTEST_SKIP() << "no OpenGL renderer here but " << info.name;
        }
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        ASSERT_NE(target_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (display_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            unsetenv("DISPLAY");
        }
    }

    template <class Draw>
    void drawOnBackground(Draw draw) {
        SDL_SetRenderTarget(renderer_, target_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
        SDL_RenderClear(renderer_);
        draw();
        pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
        ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), kWidth * 4), 0) << SDL_GetError();
    }
    Uint32 at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)]; }
    Uint32 background() const { return at(0, 0); }
    /// Pixels neither the background nor the colour at the height `y` of the shape's middle
    /// column: seams of pieces drawn twice.
    int seams(float y) const {
        const Uint32 inside = at(static_cast<int>(kArea.x + kArea.w / 2), static_cast<int>(y));
        int count = 0;
        for (Uint32 pixel : pixels_) count += pixel != inside && pixel != background();
        return count;
    }
    /// Background pixels whose centres lie inside the shape, between `top` and `bottom`, away
    /// from its edges and corners' arcs: gaps.
    int gapsBetween(float top, float bottom) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                const bool inside = cx > kArea.x + 1 && cx < kArea.x + kArea.w - 1 && cy > top + 1 && cy < bottom - 1;
                const bool besideAnArc = cx < kArea.x + kRadius + 1 || cx > kArea.x + kArea.w - kRadius - 1;
                const bool levelWithAnArc = cy < kArea.y + kRadius + 1 || cy > kArea.y + kArea.h - kRadius - 1;
                if (inside && !(besideAnArc && levelWithAnArc) && at(x, y) == background()) ++count;
            }
        return count;
    }

    std::unique_ptr<test::VirtualDisplay> display_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::vector<Uint32> pixels_;
};

TEST_P(OnEachRenderer, ARoundedRectangleIsOneEvenColourWithItsCornersCut) {
    drawOnBackground([&] { paint::roundedRect(renderer_, kArea, kRadius, kTranslucent); });
    EXPECT_EQ(seams(kArea.y + kArea.h / 2), 0);
    EXPECT_EQ(gapsBetween(kArea.y, kArea.y + kArea.h), 0);
    EXPECT_EQ(at(static_cast<int>(kArea.x) + 1, static_cast<int>(kArea.y) + 1), background()) << "the top left corner is not cut";
    EXPECT_EQ(at(static_cast<int>(kArea.x + kArea.w) - 2, static_cast<int>(kArea.y + kArea.h) - 2), background())
        << "the bottom right corner is not cut";
}

TEST_P(OnEachRenderer, ThePartBelowALineIsOneEvenColourWithNothingAboveTheLine) {
    const float line = kArea.y + kArea.h - kRadius - 6.3f;
    drawOnBackground([&] { paint::roundedRectBelow(renderer_, kArea, kRadius, line, kTranslucent); });
    EXPECT_EQ(seams((line + kArea.y + kArea.h) / 2), 0);
    EXPECT_EQ(gapsBetween(line, kArea.y + kArea.h), 0);
    for (int y = 0; static_cast<float>(y) + 1 <= line; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(at(x, y), background()) << "painted above the line at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Renderers, OnEachRenderer, ::testing::Values(Drawer::Software, Drawer::OpenGl),
                         [](const auto& param) { return std::string(param.param == Drawer::Software ? "software" : "opengl"); });

}  // namespace
}  // namespace dw::app

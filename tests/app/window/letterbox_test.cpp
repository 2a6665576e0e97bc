// The portrait canvas fitted into windows of every shape: as large as fits, in proportion,
// centred, and a window point maps back to the canvas point drawn there.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "window/Letterbox.h"

namespace dw::app {
namespace {

using engine::Camera;

struct Output {
    const char* name;
    int width, height;
};

// Each TEST_P below runs once for every Output in the Windows list.
class CanvasFit : public ::testing::TestWithParam<Output> {};

TEST_P(CanvasFit, FillsOneSideKeepsProportionAndCentres) {
    const Output& out = GetParam();
    Letterbox box = Letterbox::fit(out.width, out.height);
    engine::Rect canvas = box.canvasRect();
    float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
    EXPECT_NEAR(canvas.w / canvas.h, Camera::kCanvasWidth / Camera::kCanvasHeight, 1e-4);
    // One filled side is enough, and both may be. Together with the two upper limits below, this
    // means the canvas is as large as the window allows.
    EXPECT_TRUE(std::abs(canvas.w - w) < 0.5f || std::abs(canvas.h - h) < 0.5f) << "neither side is filled";
    EXPECT_LE(canvas.w, w + 0.5f);
    EXPECT_LE(canvas.h, h + 0.5f);
    // The left bar is compared with what remains on the right: in a window 1920 wide, a canvas 600
    // wide has to start at 660, as 1920 - (660 + 600) = 660. Half a pixel of rounding is accepted.
    EXPECT_NEAR(canvas.x, w - (canvas.x + canvas.w), 0.5f) << "the side bars differ";
    EXPECT_NEAR(canvas.y, h - (canvas.y + canvas.h), 0.5f) << "the top and bottom bars differ";
}

TEST_P(CanvasFit, AWindowPointLeadsBackToTheCanvasPointDrawnThere) {
    const Output& out = GetParam();
    Letterbox box = Letterbox::fit(out.width, out.height);
    for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{270, 910}, engine::Vec2{539, 959}, engine::Vec2{13.5f, 700}}) {
        // There and back must cancel out, so toPixels and toCanvas have to use the same scale and
        // offset; changing one alone breaks this.
        engine::Vec2 back = box.toCanvas(box.toPixels(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

// The name of each Output becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasFit,
                         ::testing::Values(Output{"canvas_size", 540, 960}, Output{"high_density", 1080, 1920},
                                           Output{"landscape", 1920, 1080}, Output{"tall_phone", 720, 1600},
                                           Output{"tiny", 100, 100}, Output{"odd", 541, 961}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CanvasFit, AnEmptyWindowStillGivesAUsableFit) {
    Letterbox box = Letterbox::fit(0, 0);
    // A scale of 0 would make the way back to the canvas a division by zero.
    EXPECT_GT(box.scale, 0);
    engine::Vec2 p = box.toCanvas({0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace dw::app

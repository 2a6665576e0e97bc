// The window's filled shapes: the part of a rounded rectangle below a line is what shows of
// the whole one under a shape that hides everything above the line (a button's raised edge
// under its face), and it paints nothing above the line; a line that does not pass between
// the corners leaves the whole shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/Paint.h"

namespace dw::app {
namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr engine::Color kEdge{40, 90, 160, 255}, kFace{70, 140, 230, 255};

/// A software screen in memory, cleared to one colour before each drawing.
class FilledShapes : public ::testing::Test {
protected:
    FilledShapes() : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32)), renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    ~FilledShapes() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    template <class Draw>
    std::vector<Uint32> screenAfter(Draw draw) {
        SDL_SetRenderDrawColor(renderer_, 10, 12, 16, 255);
        SDL_RenderClear(renderer_);
        draw();
        SDL_RenderFlush(renderer_);
        const auto* pixels = static_cast<const Uint32*>(surface_->pixels);
        return {pixels, pixels + static_cast<std::ptrdiff_t>(kWidth) * kHeight};
    }
    bool rowsBlankAbove(const std::vector<Uint32>& screen, float line) {
        const Uint32 blank = screen.front();
        for (int y = 0; static_cast<float>(y) + 1 <= line; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (screen[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] != blank) return false;
        return true;
    }

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

struct RaisedShape {
    float radius, depth;
};

class PartBelowALine : public FilledShapes, public ::testing::WithParamInterface<RaisedShape> {};

TEST_P(PartBelowALine, ShowsUnderTheFaceAsTheWholeShapeDoesAndPaintsNothingAbove) {
    const RaisedShape shape = GetParam();
    const SDL_FRect face{20.3f, 15.6f, 110.5f, 70.2f};
    const SDL_FRect edge{face.x, face.y + shape.depth, face.w, face.h};
    const float line = face.y + face.h - shape.radius;
    const auto whole = screenAfter([&] {
        paint::roundedRect(renderer_, edge, shape.radius, kEdge);
        paint::roundedRect(renderer_, face, shape.radius, kFace);
    });
    const auto part = screenAfter([&] {
        paint::roundedRectBelow(renderer_, edge, shape.radius, line, kEdge);
        paint::roundedRect(renderer_, face, shape.radius, kFace);
    });
    EXPECT_EQ(part, whole);
    EXPECT_TRUE(rowsBlankAbove(screenAfter([&] { paint::roundedRectBelow(renderer_, edge, shape.radius, line, kEdge); }), line));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PartBelowALine,
                         ::testing::Values(RaisedShape{8, 4}, RaisedShape{20, 8}, RaisedShape{30, 3}, RaisedShape{6.5f, 12}),
                         [](const auto& param) { return "shape" + std::to_string(param.index); });

TEST_F(FilledShapes, ALineNotBetweenTheTopAndBottomCornersPaintsTheWholeShape) {
    const SDL_FRect area{10, 10, 100, 60};
    const auto whole = screenAfter([&] { paint::roundedRect(renderer_, area, 12, kEdge); });
    for (float line : {0.0f, 15.0f, 21.9f, 58.5f, 75.0f})
        EXPECT_EQ(screenAfter([&] { paint::roundedRectBelow(renderer_, area, 12, line, kEdge); }), whole) << "line at " << line;
}

}  // namespace
}  // namespace dw::app

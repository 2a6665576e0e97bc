// The rules that fit a text into its box, with the real fonts: short button captions stay
// on one line, labels break at words, and whatever cannot fit even at the smallest size is
// cut with an ellipsis rather than drawn past its box. The buttons of one group share the
// largest caption size all of them fit.
#include "window/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "support/Harness.h"
#include "window/WidgetText.h"

namespace dw::app {
namespace {

struct LayoutCase {
    const char* what;
    const char* text;
    TextKind kind;
    int pixelSize, width, height;
    size_t lines;
    bool elided;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

class TextInItsBox : public ::testing::TestWithParam<LayoutCase> {
protected:
    static Fonts& fonts() {
        static Fonts shared;
        return shared;
    }
};

TEST_P(TextInItsBox, TakesTheLinesOfItsKindAndStaysInside) {
    const LayoutCase& c = GetParam();
    const TextLayout layout = layOutText(fonts(), c.text, c.kind, c.pixelSize, true, c.width, c.height);
    EXPECT_EQ(layout.lines.size(), c.lines);
    EXPECT_EQ(layout.elided, c.elided);
    EXPECT_TRUE(fitsIn(fonts(), layout, true, c.width, c.height)) << "drawn past its box at " << layout.pixelSize << " px";
    if (c.elided) {
        EXPECT_NE(layout.lines.back().find("\u2026"), std::string::npos) << layout.lines.back();
    }
}

// The wall-fallen pop-up's Claim x3 button is 117 × 66 canvas pixels of caption at a
// 29-pixel font; at a 900 × 600 window that is 73 × 41 pixels at 18.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TextInItsBox,
    ::testing::Values(LayoutCase{"ClaimX3Russian", "Забрать x3", TextKind::ButtonCaption, 18, 73, 41, 1, false},
                      LayoutCase{"ClaimX3English", "Claim x3", TextKind::ButtonCaption, 18, 73, 41, 1, false},
                      LayoutCase{"ClaimX3FullSize", "Забрать x3", TextKind::ButtonCaption, 29, 117, 66, 1, false},
                      LayoutCase{"LongCaptionBreaks", "Watch a video: x3 + silver chest", TextKind::ButtonCaption, 24, 200, 70, 2,
                                 false},
                      LayoutCase{"LabelBreaks", "Drag a die onto an equal one: the two become one", TextKind::Label, 20, 240, 80, 3,
                                 false},
                      LayoutCase{"CaptionTooWide", "Уровень строителя", TextKind::ButtonCaption, 14, 50, 14, 1, true},
                      LayoutCase{"LabelTooLong", "Watching a short video pays bigger rewards for every level", TextKind::Label, 14,
                                 60, 24, 2, true},
                      LayoutCase{"BoxTooLowForTheFloor", "+3 Damage", TextKind::Label, 12, 200, 7, 1, false}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// The four unit buttons of a fight show their names at one size: the largest all fit.
class UnitButtons : public ::testing::TestWithParam<std::string> {};

TEST_P(UnitButtons, ShowTheirNamesAtOneSizeTheLargestAllFit) {
    test::Harness::Options options;
    options.language = GetParam();
    test::Harness game{options};
    game.engine().loadScene("Battle");
    ASSERT_TRUE(game.game().runUntilScene("Battle"));
    std::vector<engine::Widget*> buttons;
    for (int type = 1; type <= 4; ++type)
        buttons.push_back(game.scene().find("UnitButton" + std::to_string(type))->getComponent<engine::Button>());
    Fonts fonts;
    for (auto [width, height] : {std::pair{900, 600}, {310, 552}, {1080, 1920}}) {
        const Letterbox box = Letterbox::fit(width, height);
        auto fitted = [&](const PlacedText& placed) { return layOutText(fonts, placed.text, placed.style, placed.area).pixelSize; };
        const CaptionSizes shared = sharedCaptionSizes(buttons, box, fitted);
        ASSERT_EQ(shared.size(), 1u) << "the four buttons are one group";
        bool oneLargerFails = false, largestAsked = true;
        for (engine::Widget* button : buttons) {
            PlacedText placed = *placedText(*button, box, false, shared);
            const TextLayout layout = layOutText(fonts, placed.text, placed.style, placed.area);
            EXPECT_EQ(layout.pixelSize, static_cast<int>(shared.begin()->second)) << placed.text << " at " << width << "x" << height;
            EXPECT_FALSE(layout.elided) << placed.text;
            placed.style.pixelSize += 1;
            oneLargerFails |= layOutText(fonts, placed.text, placed.style, placed.area).pixelSize < static_cast<int>(placed.style.pixelSize);
            largestAsked &= shared.begin()->second >= std::floor(std::clamp(button->rect.h * 0.42f, 14.0f, 34.0f) * box.scale);
        }
        EXPECT_TRUE(oneLargerFails || largestAsked) << "a larger size fits all four at " << width << "x" << height;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, UnitButtons, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace dw::app

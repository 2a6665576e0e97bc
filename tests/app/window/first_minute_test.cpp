// A new player's first minute in the window, in English and Russian, under a virtual X
// display: the greeting over the stopped game with its pointer at Buy, the merge lesson
// once two equal dice stand with a pointer over each of them, and then the board at play
// with no overlay left. Every screenshot is kept beside the build (screenshot-artifacts).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ScreenPicture.h"
#include "VirtualDisplay.h"
#include "WindowTests.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Widgets.h"
#include "scenes/MainScene.h"
#include "support/ChildProcess.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "window/Letterbox.h"

namespace dw::test {
namespace {

constexpr SDL_Color kOverlay{34, 52, 92, 255};
constexpr SDL_Color kPointer{255, 214, 102, 255};

// The script of the first minute: consent answered, then each moment the player meets.
const std::string kGreeting = "frames 10\ncall GDPR.NoButtonPressed\nframes 60\n";
const std::string kMergeLesson = kGreeting + "call Tutorial.StartPlaying\nframes 5\nkey space\nframes 2\nkey space\nframes 60\n";
const std::string kAtPlay = kMergeLesson + "call Tutorial.Step2end\nframes 2\nkey space\nframes 2\nkey space\nframes 600\n";

/// Where the overlays and cells stand on the canvas, read from a new player's scene.
struct Layout {
    Harness game{Harness::newPlayer()};
    engine::Rect widget(const std::string& name) { return game.scene().find(name)->getComponent<engine::Widget>()->rect; }
    engine::Rect cell(int id) {
        const engine::Camera& camera = *game.scene().mainCamera();
        engine::Vec2 c = camera.worldToScreen(scenes::cellPosition(id));
        float side = scenes::kCellSize * camera.pixelsPerUnit();
        return {c.x - side / 2, c.y - side / 2, side, side};
    }
};

struct Shot {
    ScreenPicture picture;
    std::vector<int> fullCells;  ///< as the game printed them when the shot was taken
};

class FirstMinute : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<VirtualDisplay>(kScreenWidth, kScreenHeight);
        ASSERT_TRUE(display_->ready()) << "Xvfb did not start";
    }

    /// Plays `script` on a new save in the window and takes the screenshot as it ends.
    Shot shotAfter(const std::string& moment, std::string script) {
        const std::string name = moment + "-" + GetParam();
        for (int id = 0; id < scenes::kBoardColumns * scenes::kBoardRows; ++id) script += "print slot:" + std::to_string(id) + "\n";
        std::filesystem::path scriptFile = home_.path() / (name + ".script"), shot = home_.path() / (name + ".png");
        std::ofstream(scriptFile) << script;
        std::string printed;
        auto code = ChildProcess::run({gameBinary().string(), "--data-dir", (home_.path() / name).string(), "--seed", "11", "--mute",
                                       "--language", GetParam(), "--script", scriptFile.string(), "--frames", "1", "--screenshot",
                                       shot.string()},
                                      display_->gameEnvironment(home_.path()),
                                      &printed, kPatience);
        EXPECT_EQ(code, 0) << printed;
        keep(shot, "first-minute-" + name + ".png");
        Shot taken{ScreenPicture(shot), {}};
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("slot:", 0) == 0 && line.find("=empty") == std::string::npos)
                taken.fullCells.push_back(std::stoi(line.substr(5)));
        return taken;
    }

    /// The share of a rectangle's pixels that are near `colour`.
    static float shareLike(const ScreenPicture& picture, engine::Rect r, SDL_Color colour) {
        app::Letterbox box = app::Letterbox::fit(picture.width(), picture.height());
        engine::Rect pixels = box.toPixels(r);
        const float all = pixels.w * pixels.h;
        return all <= 0 ? 0 : 1 - static_cast<float>(picture.countUnlike(r, colour, 60)) / all;
    }

    std::unique_ptr<VirtualDisplay> display_;
    TempDir home_;
    Layout layout_;
};

TEST_P(FirstMinute, TheGreetingPointsAtBuyOverTheStoppedBoard) {
    Shot greeting = shotAfter("greeting", kGreeting);
    ASSERT_FALSE(greeting.picture.empty());
    engine::Rect panel = layout_.widget("TutorialStep1");
    EXPECT_GT(shareLike(greeting.picture, {panel.x + 4, panel.y + panel.h - 20, panel.w - 8, 12}, kOverlay), 0.9f)
        << "the greeting's panel is not drawn";
    EXPECT_GT(shareLike(greeting.picture, inner(layout_.widget("TutorialStep1Arrow"), 0.5f), kPointer), 0.3f)
        << "no pointer at Buy";
    EXPECT_TRUE(greeting.fullCells.empty()) << "a die stands before the player bought one";
}

TEST_P(FirstMinute, TheMergeLessonPointsAtTheTwoEqualDiceAndThenLeavesTheBoardToPlay) {
    Shot lesson = shotAfter("merge-lesson", kMergeLesson);
    ASSERT_FALSE(lesson.picture.empty());
    ASSERT_EQ(lesson.fullCells.size(), 2u) << "two Space presses bought two dice";
    engine::Rect panel = layout_.widget("TutorialStep2");
    EXPECT_GT(shareLike(lesson.picture, {panel.x + 4, panel.y + panel.h - 20, panel.w - 8, 12}, kOverlay), 0.9f)
        << "the merge lesson's panel is not drawn";
    for (int id : lesson.fullCells) {
        engine::Rect cell = layout_.cell(id);
        engine::Rect above{cell.x + cell.w / 2 - 12, cell.y - 26, 24, 18};
        EXPECT_GT(shareLike(lesson.picture, above, kPointer), 0.3f) << "no pointer over the die on cell " << id;
    }

    Shot atPlay = shotAfter("at-play", kAtPlay);
    ASSERT_FALSE(atPlay.picture.empty());
    EXPECT_LT(shareLike(atPlay.picture, {panel.x + 4, panel.y + panel.h - 20, panel.w - 8, 12}, kOverlay), 0.2f)
        << "an overlay is still drawn over the field";
    EXPECT_GE(atPlay.fullCells.size(), 4u);
    // Buy is lit at play and dimmed under the lesson.
    engine::Rect buy = inner(layout_.widget("BuyButton"), 0.3f);
    EXPECT_GT(atPlay.picture.mean(buy).g, lesson.picture.mean(buy).g + 30);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, FirstMinute, ::testing::Values("en", "ru"),
                         [](const auto& language) { return std::string(language.param); });

}  // namespace
}  // namespace dw::test

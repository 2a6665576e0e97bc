// The window as a player meets it, under a virtual X display: a reward pop-up takes a real
// click on Buy behind it, Escape closes the topmost screen, the main screen and the mission
// panel in Russian, the top bar's energy, the army's experience and the mission rows in both
// languages, and the merge and kill effects caught mid-animation. Every screenshot is kept
// beside the build (screenshot-artifacts) for whoever looks at them.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScreenPicture.h"
#include "VirtualDisplay.h"
#include "WindowTests.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Widgets.h"
#include "support/ChildProcess.h"
#include "support/Harness.h"
#include "support/ReturningPlayer.h"
#include "support/TempDir.h"
#include "window/Letterbox.h"

namespace dw::test {
namespace {

/// Where the widgets and cells of the main scene stand on the canvas, read from the real scene.
struct Layout {
    Harness game;
    engine::Rect widget(const std::string& name) { return game.scene().find(name)->getComponent<engine::Widget>()->rect; }
    engine::Rect cell(int id) {
        const engine::Camera& camera = *game.scene().mainCamera();
        engine::Vec2 c = camera.worldToScreen(game.scene().find("Cell" + std::to_string(id))->position());
        float side = 1.45f * camera.pixelsPerUnit();
        return {c.x - side / 2, c.y - side / 2, side, side};
    }
};

engine::Rect around(engine::Rect r, float grow) { return {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow}; }

/// Pixels of a canvas rectangle that differ between two screenshots by more than `tolerance`.
int differing(const ScreenPicture& a, const ScreenPicture& b, engine::Rect canvas, int tolerance = 40) {
    int count = 0;
    app::Letterbox box = app::Letterbox::fit(a.width(), a.height());
    engine::Rect r = box.toPixels(canvas);
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.height(), static_cast<int>(r.y + r.h)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.width(), static_cast<int>(r.x + r.w)); ++x) {
            SDL_Color p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > tolerance) ++count;
        }
    return count;
}

class WindowFeel : public OnVirtualDisplay {
protected:
    /// A script for a player past the first run: the advert consent is answered after its first frames.
    std::filesystem::path script(const std::string& name, std::string text) const {
        std::filesystem::path file = home_.path() / name;
        const std::string start = "frames 10\n";
        if (text.rfind(start, 0) == 0) text.insert(start.size(), kReturningPlayerScript);
        std::ofstream(file) << text;
        return file;
    }
    std::vector<std::string> command(const std::filesystem::path& scriptFile, const std::string& language,
                                     const std::string& save = "save") const {
        return {gameBinary().string(), "--data-dir", (home_.path() / save).string(), "--seed", "11", "--mute",
                "--language", language, "--script", scriptFile.string()};
    }

    /// Runs a script in the window and returns the screenshot written when it ends.
    std::filesystem::path shotAfter(const std::string& name, const std::string& text, const std::string& language = "en") {
        std::filesystem::path shot = home_.path() / (name + ".png");
        auto argv = command(script(name + ".script", text), language, name);
        argv.insert(argv.end(), {"--screenshot", shot.string()});
        std::string printed;
        auto code = ChildProcess::run(argv, environment(), &printed, kPatience);
        EXPECT_EQ(code, 0) << printed;
        keep(shot, "feel-" + name + ".png");
        return shot;
    }

    /// What the headless game prints for `lines` on the save of `save`.
    std::string headless(const std::string& lines, const std::string& save = "save") {
        std::string printed;
        auto code = ChildProcess::run({gameBinary().string(), "--headless", "--data-dir", (home_.path() / save).string(),
                                       "--script", script("check.script", "frames 10\n" + lines).string()},
                                      environment(), &printed, kPatience);
        EXPECT_EQ(code, 0) << printed;
        return printed;
    }

    int xdo(std::vector<std::string> arguments, std::string* output = nullptr) {
        arguments.insert(arguments.begin(), "xdotool");
        return ChildProcess::run(arguments, {{"DISPLAY", display_->name()}}, output, kPatience).value_or(-1);
    }

    /// The game's window and its size, once the script has printed "scene=MainScene".
    struct Window {
        std::string id;
        int width = 0, height = 0;
    };
    std::optional<Window> windowOf(ChildProcess& game) {
        if (!game.waitForLine("scene=MainScene", kPatience)) return std::nullopt;
        Window w;
        std::string found, geometry;
        if (xdo({"search", "--sync", "--onlyvisible", "--name", "^dicewall$"}, &found) != 0 || found.empty()) return std::nullopt;
        w.id = found.substr(0, found.find('\n'));
        xdo({"getwindowgeometry", "--shell", w.id}, &geometry);
        std::istringstream lines(geometry);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) w.width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) w.height = std::stoi(line.substr(7));
        }
        if (w.width <= 0 || w.height <= 0) return std::nullopt;
        return w;
    }
    void click(const Window& w, engine::Vec2 canvas) {
        engine::Vec2 p = app::Letterbox::fit(w.width, w.height).toPixels(canvas);
        xdo({"mousemove", "--window", w.id, std::to_string(static_cast<int>(p.x)), std::to_string(static_cast<int>(p.y)),
             "click", "1"});
    }
    std::optional<std::filesystem::path> screenshot(ChildProcess& game) {
        xdo({"key", "F12"});
        auto line = game.waitForLine("dicewall: screenshot ", kPatience);
        if (!line) return std::nullopt;
        return std::filesystem::path(line->substr(std::string("dicewall: screenshot ").size()));
    }

    Layout layout_;
};

TEST_F(WindowFeel, ARealClickOnBuyBehindTheLevelPopUpBuysNothing) {
    ChildProcess game(command(script("popup.script", "frames 10\ncall LevelManager.OpenPopUpLevelUp\nframes 2\nprint scene\n"), "en"),
                      environment());
    auto window = windowOf(game);
    ASSERT_TRUE(window) << "the game's window never came";
    engine::Vec2 buy = centreOf(layout_.widget("BuyButton"));
    click(*window, buy);
    click(*window, buy);
    auto shot = screenshot(game);
    ASSERT_TRUE(shot);
    keep(*shot, "feel-popup-over-buy.png");
    click(*window, centreOf(layout_.widget("LevelClaim")));  // the pop-up's own button answers
    click(*window, buy);                                     // and with it gone Buy buys again
    auto after = screenshot(game);
    ASSERT_TRUE(after);
    keep(*after, "feel-popup-claimed.png");
    game.signal(SIGTERM);
    ASSERT_EQ(game.wait(kPatience), 0);

    // 500 to begin with, 100 for the level, 10 for the one die bought after the claim.
    std::string printed = headless("print ResourcesController.gold\nprint GameController.buildGold\n");
    EXPECT_NE(printed.find("ResourcesController.gold=590"), std::string::npos) << printed;
    EXPECT_NE(printed.find("GameController.buildGold=12"), std::string::npos) << printed;

    ScreenPicture dimmed(*shot), clear(*after);
    ASSERT_FALSE(dimmed.empty() || clear.empty());
    engine::Rect field = layout_.cell(12);
    EXPECT_LT(dimmed.mean(field).r + dimmed.mean(field).g + dimmed.mean(field).b,
              clear.mean(field).r + clear.mean(field).g + clear.mean(field).b)
        << "the board beneath the pop-up is not dimmed";
}

TEST_F(WindowFeel, EscapeClosesTheTopmostScreen) {
    ChildProcess game(
        command(script("escape.script", "frames 10\ncall PopUpOpen[TowerButton].OpenMenu\nframes 2\nprint scene\n"), "en"),
        environment());
    auto window = windowOf(game);
    ASSERT_TRUE(window) << "the game's window never came";
    auto open = screenshot(game);
    ASSERT_TRUE(open);
    keep(*open, "feel-tower-screen-open.png");
    xdo({"key", "--window", window->id, "Escape"});
    auto closed = screenshot(game);
    ASSERT_TRUE(closed);
    keep(*closed, "feel-escape-closed-tower-screen.png");
    game.signal(SIGTERM);
    ASSERT_EQ(game.wait(kPatience), 0);

    ScreenPicture before(*open), after(*closed);
    ASSERT_FALSE(before.empty() || after.empty());
    engine::Rect closeButton = layout_.widget("UpgradeScreenClose");
    EXPECT_GT(before.mean(closeButton).distanceTo(after.mean(closeButton)), kDistinct) << "the screen is still drawn";
    engine::Rect cell = inner(layout_.cell(0));
    EXPECT_GT(before.mean(cell).distanceTo(after.mean(cell)), 5.0f) << "the board does not show again";
}

TEST_F(WindowFeel, TheMainScreenSpeaksRussian) {
    ScreenPicture english(shotAfter("main-en", "frames 10\nframes 30\n", "en"));
    ScreenPicture russian(shotAfter("main-ru", "frames 10\nframes 30\n", "ru"));
    ASSERT_FALSE(english.empty() || russian.empty());
    // "Купить" takes more ink than "Buy" on the same button; the rest of the screen is alike.
    engine::Rect buy = layout_.widget("BuyButton");
    engine::Rect label{buy.x + 10, buy.y + 4, buy.w - 20, buy.h * 0.45f};
    SDL_Color green{40, 150, 70, 255};
    EXPECT_GT(russian.countUnlike(label, green, 120), english.countUnlike(label, green, 120) * 13 / 10);
    EXPECT_LT(russian.mean(layout_.cell(7)).distanceTo(english.mean(layout_.cell(7))), 10.0f);
}

TEST_F(WindowFeel, TheMissionPanelSpeaksRussian) {
    const std::string open = "frames 10\ncall MissionManager.Open\nframes 30\n";
    ScreenPicture english(shotAfter("missions-en", open, "en"));
    ScreenPicture russian(shotAfter("missions-ru", open, "ru"));
    ASSERT_FALSE(english.empty() || russian.empty());
    // "Вперёд" takes far more ink than "Go" on the same go button; the progress bars are alike.
    engine::Rect go = layout_.widget("Mission1Go");
    engine::Rect label{go.x + 8, go.y + 4, go.w - 16, go.h - 8};
    SDL_Color orange{200, 130, 40, 255};
    EXPECT_GT(russian.countUnlike(label, orange, 120), english.countUnlike(label, orange, 120) * 3 / 2);
    engine::Rect bar = layout_.widget("Mission1Bar");
    EXPECT_LT(russian.mean(bar).distanceTo(english.mean(bar)), 10.0f);
}

// The top bar shows the energy beside gold and gems, and it follows the energy at once.
TEST_F(WindowFeel, TheTopBarShowsTheEnergyAsItIsNow) {
    for (const std::string language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        ScreenPicture before(shotAfter("energy-before-" + language, "frames 10\nframes 40\n", language));
        ScreenPicture after(shotAfter("energy-after-" + language, "frames 10\ncall PvPManager.Energy100\nframes 90\n", language));
        ASSERT_FALSE(before.empty() || after.empty());
        EXPECT_GT(differing(before, after, layout_.widget("EnergyText")), 30) << "the energy label did not follow";
        EXPECT_LT(differing(before, after, layout_.widget("GoldText")), 10);
    }
}

// Each army type's card shows its experience as a bar that fills with every upgrade.
TEST_F(WindowFeel, TheArmyScreenShowsExperience) {
    const std::string open = "frames 10\nset UpgradeArmy.currentArmy1Card 10\nset ResourcesController.gem 100\n"
                             "call PopUpOpen[ArmyButton].OpenMenu\n";
    const std::string upgrade = "call UpgradeArmy.InfoArmy1\ncall UpgradeArmy.ArmyUpgrade\ncall UpgradeArmy.ClosePopUp\n"
                                "call UpgradeArmy.InfoClose\n";
    const engine::Rect bar = layout_.widget("Army1XPFill");
    const engine::Rect filled{bar.x + 4, bar.y + 4, bar.w / 2 - 8, bar.h - 8};  // one upgrade of two fills half
    const SDL_Color purple{150, 110, 230, 255};
    for (const std::string language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        ScreenPicture none(shotAfter("army-" + language, open + "frames 30\n", language));
        ScreenPicture one(shotAfter("army-upgraded-" + language, open + upgrade + "frames 30\n", language));
        ASSERT_FALSE(none.empty() || one.empty());
        EXPECT_GT(none.countUnlike(filled, purple, 80) - one.countUnlike(filled, purple, 80), 100) << "no experience shows";
    }
}

// The mission rows show their numbers and the picture of the chest each grants.
TEST_F(WindowFeel, TheMissionRowsShowNumbersAndTheirOwnChests) {
    for (const std::string language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        ScreenPicture start(shotAfter("missions-rows-" + language, "frames 10\ncall MissionManager.Open\nframes 30\n", language));
        ScreenPicture later(shotAfter("missions-rows-later-" + language,
                                      "frames 10\nset MissionController.currentValue1 12\ncall MissionManager.Open\nframes 30\n", language));
        ASSERT_FALSE(start.empty() || later.empty());
        EXPECT_GT(differing(start, later, layout_.widget("Mission1Progress")), 30) << "the row shows no numbers";
        EXPECT_GT(start.mean(layout_.widget("Mission3RewardPicture")).distanceTo(start.mean(layout_.widget("Mission6RewardPicture"))), 30.0f)
            << "the silver and the epic chest look alike";
    }
}

TEST_F(WindowFeel, AMergeIsCaughtMidAnimation) {
    const std::string setUp = "frames 10\ncall Slot[Cell0].CreateItem 2\ncall Slot[Cell1].CreateItem 2\nframes 5\ndrag 0 1\n";
    ScreenPicture mid(shotAfter("merge-mid", setUp + "frames 9\n"));
    ScreenPicture settled(shotAfter("merge-settled", setUp + "frames 90\n"));
    ASSERT_FALSE(mid.empty() || settled.empty());
    engine::Rect target = layout_.cell(1);
    EXPECT_GT(differing(mid, settled, around(target, 30)), 200) << "the merge shows no pop and no sparks";
    EXPECT_LT(differing(mid, settled, layout_.cell(9)), 20) << "the rest of the board moved";
}

TEST_F(WindowFeel, AKillIsCaughtMidAnimationWithItsBountyFlying) {
    const std::string setUp =
        "frames 10\nset WaveSpawner.spawnY 4\ncall WaveSpawner.SpawnEnemy\nframes 20\nprint tag:Enemy\ncall Health[Enemy1].Kill\n";
    ScreenPicture mid(shotAfter("kill-mid", setUp + "frames 8\n"));
    ScreenPicture settled(shotAfter("kill-settled", setUp + "frames 100\n"));
    ASSERT_FALSE(mid.empty() || settled.empty());
    engine::Rect field{0, 200, 540, 400};  // where the enemy stood, with room for its burst
    EXPECT_GT(differing(mid, settled, field), 150) << "the death shows no burst and no bounty";
}

}  // namespace
}  // namespace dw::test

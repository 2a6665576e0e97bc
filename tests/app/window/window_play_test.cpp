// The desktop game under a virtual X display, played with real X input: two clicks on the
// buy button buy two dice, a real drag merges them, and the window's own screenshots show
// the merged die where the save says it stands.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "ScreenPicture.h"
#include "VirtualDisplay.h"
#include "WindowTests.h"
#include "board/Slot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Widgets.h"
#include "scenes/MainScene.h"
#include "support/ChildProcess.h"
#include "support/Harness.h"
#include "support/ReturningPlayer.h"
#include "support/TempDir.h"
#include "window/Letterbox.h"

namespace dw::test {
namespace {

/// Where the board's cells and the buy button stand on the canvas, read from the real scene.
struct BoardLayout {
    std::vector<engine::Rect> cells;  ///< by cell id
    engine::Rect buy;
};

BoardLayout boardLayout() {
    Harness game;
    BoardLayout layout;
    const engine::Camera& camera = *game.scene().mainCamera();
    auto slots = game.scene().componentsOfType<Slot>();
    std::sort(slots.begin(), slots.end(), [](Slot* a, Slot* b) { return a->id < b->id; });
    float side = scenes::kCellSize * camera.pixelsPerUnit();
    for (Slot* slot : slots) {
        engine::Vec2 centre = camera.worldToScreen(slot->object().position());
        layout.cells.push_back({centre.x - side / 2, centre.y - side / 2, side, side});
    }
    layout.buy = game.scene().find("BuyButton")->getComponent<engine::Button>()->rect;
    return layout;
}

/// The folder of the game's home: its save, settings and the scripts the runs start with.
struct GameHome {
    TempDir root;
    std::filesystem::path save() const { return root.path() / "save"; }
    std::map<std::string, std::string> environment(const std::string& display) const {
        return {{"DISPLAY", display},
                {"SDL_VIDEODRIVER", "x11"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"XDG_CONFIG_HOME", (root.path() / "config").string()},
                {"XDG_DATA_HOME", (root.path() / "data").string()}};
    }
    /// A script that waits for the board and prints every cell, then hands the game over.
    std::filesystem::path boardReport(int cells) const {
        std::filesystem::path file = root.path() / "board.script";
        std::ofstream out(file);
        out << "frames 10\nexpect scene MainScene\n"
            << kReturningPlayerScript;
        for (int id = 0; id < cells; ++id) out << "print slot:" << id << "\n";
        out << "print scene\n";
        return file;
    }
};

/// The cells' contents as the game printed them ("slot:N=VALUE" lines).
std::map<int, std::string> cellsPrinted(const std::vector<std::string>& lines) {
    std::map<int, std::string> cells;
    for (const std::string& line : lines) {
        if (line.rfind("slot:", 0) != 0) continue;
        auto equals = line.find('=');
        cells[std::stoi(line.substr(5, equals - 5))] = line.substr(equals + 1);
    }
    return cells;
}

/// One run of the game in a window, driven through xdotool's real X events.
class WindowedGame {
public:
    WindowedGame(const GameHome& home, const std::string& display, int cells)
        : display_(display),
          game_({gameBinary().string(), "--data-dir", home.save().string(), "--seed", "11", "--language", "en",
                 "--script", home.boardReport(cells).string()},
                home.environment(display)) {}

    /// Waits until the script has shown the board and the window is on the display.
    ::testing::AssertionResult ready() {
        if (!game_.started()) return ::testing::AssertionFailure() << "the game did not start";
        if (!game_.waitForLine("scene=MainScene", kPatience)) return ::testing::AssertionFailure() << "the board never came";
        std::string found;
        if (xdo({"search", "--sync", "--onlyvisible", "--name", "^dicewall$"}, &found) != 0 || found.empty())
            return ::testing::AssertionFailure() << "no window named dicewall";
        window_ = found.substr(0, found.find('\n'));
        std::string geometry;
        xdo({"getwindowgeometry", "--shell", window_}, &geometry);
        std::istringstream lines(geometry);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width_ = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height_ = std::stoi(line.substr(7));
        }
        if (width_ <= 0 || height_ <= 0) return ::testing::AssertionFailure() << "the window has no size";
        return ::testing::AssertionSuccess();
    }

    std::map<int, std::string> cells() const { return cellsPrinted(game_.lines()); }

    void click(engine::Vec2 canvas) {
        auto [x, y] = windowPoint(canvas);
        xdo({"mousemove", "--window", window_, x, y, "click", "1"});
    }

    /// Press on one point, move over in steps while held, release on the other.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        auto [fromX, fromY] = windowPoint(from);
        std::vector<std::string> moves{"mousemove", "--window", window_, fromX, fromY, "mousedown", "1"};
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            float t = static_cast<float>(i) / kSteps;
            auto [x, y] = windowPoint(from + (to - from) * t);
            moves.insert(moves.end(), {"mousemove", "--window", window_, x, y});
        }
        moves.insert(moves.end(), {"mouseup", "1"});
        xdo(moves);
    }

    /// Presses F12 and waits for the window to tell where its screenshot went.
    std::optional<std::filesystem::path> screenshot() {
        xdo({"key", "F12"});
        auto line = game_.waitForLine("dicewall: screenshot ", kPatience);
        if (!line) return std::nullopt;
        return std::filesystem::path(line->substr(std::string("dicewall: screenshot ").size()));
    }

    /// Screenshots until `areas` (canvas rectangles) look the same in two in a row, so what
    /// plays over them (a merge's ghost, its burst, the pop) has ended; the last one.
    std::optional<std::filesystem::path> settledScreenshot(const std::vector<engine::Rect>& areas) {
        constexpr int kMostShots = 60;
        constexpr float kStill = 4;  ///< mean colours this close are the same picture
        std::optional<std::filesystem::path> last = screenshot();
        for (int shot = 1; last && shot < kMostShots; ++shot) {
            std::filesystem::path earlier = *last;
            std::filesystem::path kept = earlier;
            kept += ".earlier";
            std::error_code error;
            std::filesystem::rename(earlier, kept, error);  // the window may write the next under the same name
            last = screenshot();
            if (!last || error) break;
            ScreenPicture a(kept), b(*last);
            bool still = !a.empty() && !b.empty() &&
                         std::all_of(areas.begin(), areas.end(), [&](engine::Rect r) { return a.mean(r).distanceTo(b.mean(r)) < kStill; });
            if (still) return last;
        }
        ADD_FAILURE() << "the board never stood still";
        return last;
    }

    /// Closes the game as the desktop does when it ends a program; its exit code.
    std::optional<int> close() {
        game_.signal(SIGTERM);
        return game_.wait(kPatience);
    }

private:
    int xdo(std::vector<std::string> arguments, std::string* output = nullptr) {
        arguments.insert(arguments.begin(), "xdotool");
        return ChildProcess::run(arguments, {{"DISPLAY", display_}}, output, kPatience).value_or(-1);
    }
    std::pair<std::string, std::string> windowPoint(engine::Vec2 canvas) const {
        engine::Vec2 p = app::Letterbox::fit(width_, height_).toPixels(canvas);
        return {std::to_string(static_cast<int>(p.x)), std::to_string(static_cast<int>(p.y))};
    }

    std::string display_;
    ChildProcess game_;
    std::string window_;
    int width_ = 0, height_ = 0;
};

TEST(DesktopWindow, TwoClicksOnBuyAndARealDragShowTheMergedDie) {
    if (!VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(findProgram("xdotool").empty()) << "xdotool is missing: scripts/setup.sh installs it";
    ASSERT_TRUE(std::filesystem::exists(gameBinary())) << gameBinary();
    VirtualDisplay display(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    BoardLayout board = boardLayout();
    int cellCount = static_cast<int>(board.cells.size());
    GameHome home;

    // Given a new game, when the player clicks Buy twice,
    std::filesystem::path bought;
    {
        WindowedGame game(home, display.name(), cellCount);
        ASSERT_TRUE(game.ready());
        for (const auto& [cell, content] : game.cells()) ASSERT_EQ(content, "empty") << "cell " << cell;
        game.click(centreOf(board.buy));
        game.click(centreOf(board.buy));
        auto shot = game.screenshot();
        ASSERT_TRUE(shot) << "no screenshot after the clicks";
        bought = *shot;
        keep(bought, "window-two-dice-bought.png");
        ASSERT_EQ(game.close(), 0);
    }

    // then two dice of one level stand on the board,
    int from = -1, to = -1;
    std::string level;
    {
        WindowedGame game(home, display.name(), cellCount);
        ASSERT_TRUE(game.ready());
        for (const auto& [cell, content] : game.cells()) {
            if (content == "empty") continue;
            (from < 0 ? from : to) = cell;
            ASSERT_TRUE(level.empty() || level == content) << "two bought dice of different levels";
            level = content;
        }
        ASSERT_GE(from, 0) << "the clicks bought no die";
        ASSERT_GE(to, 0) << "the clicks bought one die, not two";

        // and when the player drags one onto the other,
        game.drag(centreOf(board.cells[static_cast<size_t>(from)]), centreOf(board.cells[static_cast<size_t>(to)]));
        engine::Rect target = inner(board.cells[static_cast<size_t>(to)]);
        engine::Rect origin = inner(board.cells[static_cast<size_t>(from)]);
        auto shot = game.settledScreenshot({target, origin});
        ASSERT_TRUE(shot) << "no screenshot after the drag";
        std::filesystem::path merged = *shot;
        keep(merged, "window-dice-merged.png");
        ASSERT_EQ(game.close(), 0);

        // the window shows a die of another picture on the target cell and an empty cell where the dragged one stood.
        ScreenPicture before(bought), after(merged);
        ASSERT_FALSE(before.empty() || after.empty());
        EXPECT_GT(after.mean(target).distanceTo(after.mean(origin)), kDistinct) << "nothing drawn on the merged cell";
        EXPECT_GT(after.mean(target).distanceTo(before.mean(target)), kDistinct) << "the merged die looks like the bought one";
        EXPECT_GT(before.mean(origin).distanceTo(after.mean(origin)), kDistinct) << "the dragged die is still drawn";
    }

    // And the save agrees: the target cell holds the next level, the origin nothing.
    std::string printed;
    std::filesystem::path check = home.root.path() / "check.script";
    std::ofstream(check) << "frames 10\nprint slot:" << from << "\nprint slot:" << to << "\n";
    auto code = ChildProcess::run({gameBinary().string(), "--headless", "--data-dir", home.save().string(), "--script",
                                   check.string()},
                                  home.environment(display.name()), &printed, kPatience);
    ASSERT_EQ(code, 0) << printed;
    auto cells = cellsPrinted([&] {
        std::vector<std::string> lines;
        std::istringstream in(printed);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }());
    EXPECT_EQ(cells[from], "empty");
    EXPECT_EQ(cells[to], std::to_string(std::stoi(level) + 1));
}

}  // namespace
}  // namespace dw::test

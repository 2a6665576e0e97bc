// The window's events as the game hears them, on SDL's display-less video driver: clicks and
// touches reach buttons and the board, each press and release in a frame of its own, and the
// window's focus, minimising and closing become the game's application events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "Game.h"
#include "board/GameController.h"
#include "board/Slot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "services/SettingsPanel.h"
#include "support/ReturningPlayer.h"
#include "window/SoundBoard.h"
#include "window/Window.h"

namespace dw::app {
namespace {

using engine::Vec2;
// The seconds that step() hands the window, well under the quarter of a second a stall is cut to,
// so ordinary steps pass unclipped.
constexpr double kFrame = 1.0 / 60.0;

/// Hears the application events the way the game's components do.
class ApplicationEvents : public engine::Component {
    DW_COMPONENT(ApplicationEvents)
public:
    // Kept in the order of arrival, so comparing the whole vector catches a repeated or swapped
    // event as well as a missing one.
    std::vector<std::string> heard;
    void onApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void onApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

class WindowEvents : public ::testing::Test {
protected:
    // SDL reads this variable when its video starts, so it has to be set before SetUp opens the
    // first window. The final 1 replaces a value already in the environment.
    static void SetUpTestSuite() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }
    static void TearDownTestSuite() { ::unsetenv("SDL_VIDEODRIVER"); }

    void SetUp() override {
        GameOptions options;
        options.seed = 7;
        game = std::make_unique<Game>(options);
        test::makeReturningPlayer(*game);
        game->start();
        ASSERT_TRUE(game->runUntilScene("MainScene"));
        game->frame();  // the scene's components start
        std::string whyNot;
        window = Window::open(whyNot);
        ASSERT_TRUE(window) << whyNot;
        // SDL's event queue belongs to the whole process, so anything left in it would be taken by
        // the test's first step along with the events the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the driver says about the new window
    }
    // GoogleTest runs this even when an ASSERT ended SetUp early, so the game or its scene may not
    // exist yet. The game quits while its window is still open.
    void TearDown() override {
        if (game && game->scene()) game->quit();
        window.reset();
    }

    Window::Step step() { return window->step(*game, kFrame); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }
    int gold() { return game->state().ResourcesController.gold; }
    // The button's rect is in canvas units, while SDL events carry window coordinates, so the
    // centre goes through windowPoint before it is used.
    Vec2 buyButton() {
        engine::Rect r = game->scene()->find("BuyButton")->getComponent<engine::Button>()->rect;
        return window->windowPoint({r.x + r.w / 2, r.y + r.h / 2});
    }
    // Takes two conversions: the camera turns the cell's world position into a canvas point, and
    // the window turns that into its own coordinates.
    Vec2 cell(int id) {
        auto* camera = game->scene()->mainCamera();
        return window->windowPoint(camera->worldToScreen(game->scene()->find("Cell" + std::to_string(id))->position()));
    }
    // SDL_PushEvent copies the event into the queue, so the local ones built by the helpers may go
    // out of scope at once.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    // With which at 0 the event is an ordinary mouse's; SDL_TOUCH_MOUSEID marks a click that SDL
    // derived from a touch. Fractions of a pixel are dropped, which is harmless for points in the
    // middle of a target.
    static void mouse(Uint32 type, Vec2 at, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        push(e);
    }
    // SDL reports touches as fractions of the window's size, not pixels, hence the division: x 135
    // in a window 540 wide becomes 0.25.
    void finger(Uint32 type, SDL_FingerID id, Vec2 at) {
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / static_cast<float>(w);
        e.tfinger.y = at.y / static_cast<float>(h);
        push(e);
    }
    static void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        push(e);
    }
    GameController* board() { return GameController::of(*game->scene()); }
    // Also false when the scene has no controller, so a test that expects true fails instead of
    // crashing.
    bool carrying() { return board() && board()->carryingItem; }

    std::unique_ptr<Game> game;
    std::unique_ptr<Window> window;
};

TEST_F(WindowEvents, AClickOnBuyBuysADie) {
    int before = gold();
    mouse(SDL_MOUSEBUTTONDOWN, buyButton());
    mouse(SDL_MOUSEBUTTONUP, buyButton());
    // The press and the release take a frame each; the third is to spare.
    steps(3);
    EXPECT_EQ(gold(), before - GameController::kFirstDiePrice);
}

TEST_F(WindowEvents, APressAndAReleaseInOneFrameStillReachTheBoardInFramesOfTheirOwn) {
    auto* controller = board();
    ASSERT_NE(controller, nullptr);
    controller->slots[0]->CreateItem(0);
    // Both events are queued before the first step, so only the window can spread them over two
    // frames: the die is in hand after the first step and in slot 4 after the second.
    mouse(SDL_MOUSEBUTTONDOWN, cell(0));
    mouse(SDL_MOUSEBUTTONUP, cell(4));
    step();
    EXPECT_TRUE(carrying()) << "the press was not a frame of its own";
    step();
    EXPECT_FALSE(carrying());
    EXPECT_EQ(controller->slots[4]->state, SlotState::Full) << "the release did not drop the die where it came";
}

TEST_F(WindowEvents, ATouchBuysOnceAndASecondFingerIsNotThePointer) {
    int before = gold();
    finger(SDL_FINGERDOWN, 1, buyButton());
    finger(SDL_FINGERDOWN, 2, buyButton());
    mouse(SDL_MOUSEBUTTONDOWN, buyButton(), SDL_TOUCH_MOUSEID);  // the click a system makes of the touch
    finger(SDL_FINGERUP, 2, buyButton());
    mouse(SDL_MOUSEBUTTONUP, buyButton(), SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 1, buyButton());
    // Six events were queued, so six steps leave room for each to have a frame of its own, and a
    // second purchase would show in the gold.
    steps(6);
    EXPECT_EQ(gold(), before - GameController::kFirstDiePrice);
}

TEST_F(WindowEvents, SpaceBuysADie) {
    int before = gold();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    push(e);
    steps(2);
    EXPECT_EQ(gold(), before - GameController::kFirstDiePrice);
}

TEST_F(WindowEvents, MTurnsTheSoundOffAndOnAndF11TheFullScreen) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ostringstream report;
    SoundBoard sound(true, report);
    window->follow(game->preferences(), &sound);
    ASSERT_TRUE(sound.audible());
    ASSERT_FALSE(window->fullScreen());
    auto press = [this](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
        steps(2);
    };
    // The panel is opened before any key is pressed, so the label checks below test that an open
    // panel is refreshed, not merely filled in when it opens.
    game->engine().currentScene()->find("Settings")->getComponent<SettingsPanel>()->Open();
    steps(1);
    const engine::Button& soundButton = *game->scene()->find("SettingsSound")->getComponent<engine::Button>();
    ASSERT_EQ(soundButton.label, "On");

    press(SDLK_m);
    EXPECT_FALSE(game->preferences().sound());
    EXPECT_FALSE(sound.audible()) << "M left the sound on";
    EXPECT_EQ(soundButton.label, "Off") << "the open settings panel does not show what M did";
    press(SDLK_F11);
    EXPECT_TRUE(game->preferences().fullScreen());
    EXPECT_TRUE(window->fullScreen()) << "F11 left the window as it was";
    EXPECT_EQ(game->scene()->find("SettingsFullScreen")->getComponent<engine::Button>()->label, "On");
    // The second press of each key must undo the first, bringing back the state asserted at the
    // start.
    press(SDLK_m);
    press(SDLK_F11);
    EXPECT_TRUE(sound.audible());
    EXPECT_FALSE(window->fullScreen());
    EXPECT_EQ(soundButton.label, "On");
    EXPECT_EQ(report.str(), "");
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(WindowEvents, FocusAndMinimisingBecomeTheGamesApplicationEvents) {
    engine::Object& listener = game->scene()->createObject("Listener");
    auto& events = listener.addComponent<ApplicationEvents>();
    // The listener is created between frames, so it is woken here to be ready before the step that
    // delivers the first events.
    game->scene()->wakeNewObjects();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    step();
    // Read after the step that took in the minimising, so the comparison covers only the idle step
    // that follows.
    long long framesBefore = game->engine().frameCount();
    EXPECT_EQ(step(), Window::Step::Idle);
    EXPECT_EQ(game->engine().frameCount(), framesBefore) << "a minimised game ran a frame";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(step(), Window::Step::Played);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(WindowEvents, MinimisingMidDragPutsTheDieBack) {
    board()->slots[0]->CreateItem(0);
    // No release is ever pushed, so only the minimising can end the drag.
    mouse(SDL_MOUSEBUTTONDOWN, cell(0));
    step();
    ASSERT_TRUE(carrying());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    step();
    EXPECT_FALSE(carrying());
    EXPECT_EQ(board()->slots[0]->state, SlotState::Full);
}

TEST_F(WindowEvents, ALongStallCountsAsAQuarterOfASecond) {
    // Calls the window directly because step() always passes kFrame. Thirty seconds go in and the
    // engine must see 0.25.
    window->step(*game, 30.0);
    EXPECT_DOUBLE_EQ(game->engine().unscaledDeltaTime(), 0.25);
}

TEST_F(WindowEvents, ClosingTheWindowEndsThePlay) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_EQ(step(), Window::Step::Ended);
}

}  // namespace
}  // namespace dw::app

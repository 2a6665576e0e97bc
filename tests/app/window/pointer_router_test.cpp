// The window's pointer on the main scene: a press on a button presses it when released on
// the same button and never reaches the board; a press on a panel goes nowhere; any other
// press is the board's, with its moves and its release.
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"
#include "window/PointerRouter.h"

namespace dw::app {
namespace {

using engine::Vec2;

// Plays presses, moves and releases through a PointerRouter on a harness game and judges them by
// what the game then holds: the gold, the slots' contents and the carried item. Each gesture goes
// to the router first and one frame runs after it, so the scene has reacted before a test looks.
// The router lives beside the game for the whole test, which lets a held button last across those
// frames. Button and cell points share the same screen coordinates; cells reach them through the
// main camera.
class WindowPointer : public ::testing::Test {
protected:
    test::Harness game;
    PointerRouter pointer;

    Vec2 buyButton() {
        engine::Rect r = button("BuyButton").rect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // The name must belong to an object in the scene that carries a Button, as neither lookup is
    // checked.
    engine::Button& button(const char* name) { return *game.scene().find(name)->getComponent<engine::Button>(); }
    Vec2 cell(int id) {
        auto& camera = *game.scene().mainCamera();
        return camera.worldToScreen(game.scene().find("Cell" + std::to_string(id))->position());
    }
    void press(Vec2 at) {
        pointer.press(game.engine(), at);
        game.frames(1);
    }
    void moveTo(Vec2 at) {
        pointer.move(game.engine(), at);
        game.frames(1);
    }
    // The router's answer is taken before the frame runs and returned after it, so a caller gets
    // both whether a button was pressed and a scene that has reacted.
    bool release(Vec2 at) {
        bool pressed = pointer.release(game.engine(), at);
        game.frames(1);
        return pressed;
    }
    bool carrying() { return game.component<GameController>().carryingItem != nullptr; }
    int gold() { return std::stoi(game.read("ResourcesController.gold")); }
};

TEST_F(WindowPointer, AClickOnBuyBuysOneDieAndNeverPicksUpWhatLiesBeneath) {
    int before = gold();
    press(buyButton());
    EXPECT_TRUE(pointer.heldButton() == &button("BuyButton")) << "the held button is drawn pressed";
    // The router kept this press to itself, so the engine's input, which passes presses on to the
    // board, must still report nothing held.
    EXPECT_FALSE(game.engine().input().pointerHeld()) << "the board heard the press";
    EXPECT_TRUE(release(buyButton()));
    EXPECT_EQ(gold(), before - GameController::kFirstDiePrice);
    EXPECT_EQ(pointer.heldButton(), nullptr);
}

struct ButtonGesture {
    const char* name;
    bool downOnButton;
    bool upOnButton;
};

class ButtonGestures : public WindowPointer, public ::testing::WithParamInterface<ButtonGesture> {};

// Even the gesture that buys travels by way of (270, 600), so moving the pointer between press and
// release does not by itself let go of the button.
TEST_P(ButtonGestures, OnlyAPressAndReleaseOnTheSameButtonBuys) {
    const ButtonGesture& g = GetParam();
    Vec2 away{270, 300};  // the open field above the wall
    int before = gold();
    press(g.downOnButton ? buyButton() : away);
    moveTo({270, 600});
    bool pressed = release(g.upOnButton ? buyButton() : away);
    // Sliding off gives true and false, so no purchase and the gold stays at `before`; only true
    // and true takes the first die's price.
    bool buys = g.downOnButton && g.upOnButton;
    EXPECT_EQ(pressed, buys);
    EXPECT_EQ(gold(), buys ? before - GameController::kFirstDiePrice : before);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ButtonGestures,
                         ::testing::Values(ButtonGesture{"down_and_up_on_buy", true, true},
                                           ButtonGesture{"slid_off_buy", true, false},
                                           ButtonGesture{"slid_onto_buy", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A slot reads as its die's level or as "empty", so "0" in slot 4 means the level 0 die arrived
// there, not that nothing did.
TEST_F(WindowPointer, APressOnTheBoardCarriesTheDieToWhereItIsReleased) {
    game.run("call Slot[Cell0].CreateItem 0");
    press(cell(0));
    EXPECT_TRUE(carrying());
    moveTo(cell(2));
    release(cell(4));
    EXPECT_EQ(game.read("slot:0"), "empty");
    EXPECT_EQ(game.read("slot:4"), "0");
}

TEST_F(WindowPointer, ADieDroppedOnAButtonGoesBackAndTheButtonStaysUnpressed) {
    game.run("call Slot[Cell0].CreateItem 0");
    int before = gold();
    press(cell(0));
    // The pointer ends over a button, yet the answer is false because the press began on the
    // board; the release is the board's and the die returns to its slot.
    EXPECT_FALSE(release(buyButton()));
    EXPECT_EQ(game.read("slot:0"), "0");
    EXPECT_EQ(gold(), before);
}

TEST_F(WindowPointer, APanelOverTheBoardSwallowsThePress) {
    game.run("call Slot[Cell0].CreateItem 0");
    Vec2 at = cell(0);
    auto& cover = game.scene().createObject("Cover").addComponent<engine::Panel>();
    // Centred on the press point, reaching 50 to each side, so the press at the cell's middle
    // falls well inside the panel.
    cover.rect = {at.x - 50, at.y - 50, 100, 100};
    game.scene().wakeNewObjects();
    press(at);
    EXPECT_FALSE(carrying());
    // Had the board heard the press, this release would have moved the die to slot 4; both slots
    // are checked for that reason.
    release(cell(4));
    EXPECT_EQ(game.read("slot:0"), "0");
    EXPECT_EQ(game.read("slot:4"), "empty");
}

// While a pop-up is open the board hears nothing, also where the pop-up does not reach.
TEST_F(WindowPointer, AnOpenPopUpKeepsAPressOutsideItFromTheBoard) {
    game.run("call Slot[Cell0].CreateItem 0");
    const Vec2 at = cell(0);
    auto& notice = game.scene().createObject("Notice");
    // The panel starts 200 to the right of and below the press and is 50 wide and high, so the
    // press lands clear of it.
    notice.addComponent<engine::Panel>().rect = {at.x + 200, at.y + 200, 50, 50};
    notice.addComponent<engine::PopUp>();
    game.scene().wakeNewObjects();
    ASSERT_NE(engine::topPopUp(game.scene()), nullptr);
    // With no button under the point, a press that fails to reach the board can only have been
    // stopped by the open pop-up.
    ASSERT_EQ(engine::buttonAt(game.scene(), at), nullptr);
    press(at);
    EXPECT_FALSE(carrying());
    release(cell(4));
    EXPECT_EQ(game.read("slot:0"), "0");
    EXPECT_EQ(game.read("slot:4"), "empty");
}

class VanishingButton : public WindowPointer, public ::testing::WithParamInterface<bool> {};

TEST_P(VanishingButton, IsNotPressedWhenReleasedWhereItWas) {
    bool destroyed = GetParam();
    auto& buy = game.scene().createObject("SecondBuyButton").addComponent<engine::Button>();
    buy.rect = {20, 300, 120, 60};
    buy.binding = "GameController.PlaceRandomItem";
    game.scene().wakeNewObjects();
    // The middle of the button just made: 20 + 120 / 2 = 80 and 300 + 60 / 2 = 330.
    Vec2 at{80, 330};
    int before = gold();
    press(at);
    ASSERT_EQ(pointer.heldButton(), &buy);
    if (destroyed) game.scene().destroy(buy.object());
    else buy.object().setActive(false);
    game.frames(1);
    // The router is told nothing between the button's going and this check, so heldButton has to
    // notice by itself that the button is hidden or no longer exists.
    EXPECT_EQ(pointer.heldButton(), nullptr);
    EXPECT_FALSE(release(at));
    EXPECT_EQ(gold(), before);
}

INSTANTIATE_TEST_SUITE_P(HiddenOrDestroyed, VanishingButton, ::testing::Bool(),
                         [](const auto& param) { return std::string(param.param ? "destroyed" : "hidden"); });

TEST_F(WindowPointer, LosingFocusLetsGoOfAHeldButton) {
    int before = gold();
    press(buyButton());
    // The release that follows is on the very button that was pressed, so without the cancel it
    // would have bought a die.
    pointer.cancel();
    EXPECT_FALSE(release(buyButton()));
    EXPECT_EQ(gold(), before);
}

}  // namespace
}  // namespace dw::app

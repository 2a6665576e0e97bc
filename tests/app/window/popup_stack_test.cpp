// The window's pop-up stack on the main scene: the newest pop-up is on top and takes every
// press and key, so nothing beneath it reacts; Escape closes the topmost through its close
// button's operation; short notices fade by themselves in real time.
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "campaign/WallDestroy.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"
#include "scenes/SceneKit.h"
#include "support/Harness.h"
#include "window/PointerRouter.h"

namespace dw::app {
namespace {

using engine::Vec2;

// Opens pop-ups on a harness game, by console calls or by clicking menu buttons, then sends clicks
// through the router and keys through the engine to see which layer answers. The tests read the
// answer from the topmost pop-up's name, the gold, the slots and the time scale, where 0 is a
// stopped game and 1 a running one. A frame follows each press, release and key, so pop-ups have
// opened or closed before the next check.
class PopUpStack : public ::testing::Test {
protected:
    test::Harness game;
    PointerRouter pointer;

    engine::Object& object(const std::string& name) { return *game.scene().find(name); }
    // Asks about the whole hierarchy, so an object under an inactive parent counts as hidden even
    // when it is active itself.
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    Vec2 centreOf(const std::string& buttonName) {
        engine::Rect r = object(buttonName).getComponent<engine::Button>()->rect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    Vec2 cell(int id) { return game.scene().mainCamera()->worldToScreen(object("Cell" + std::to_string(id)).position()); }
    // The frame between press and release lets the scene react to the press alone, as it would in
    // play.
    void click(Vec2 at) {
        pointer.press(game.engine(), at);
        game.frames(1);
        pointer.release(game.engine(), at);
        game.frames(1);
    }
    void key(engine::Key key) {
        engine::pressKey(game.engine(), key);
        game.frames(1);
    }
    // Answers "none" instead of following a null pointer, so a test can compare names whether or
    // not a pop-up is open.
    std::string top() {
        engine::PopUp* popUp = engine::topPopUp(game.scene());
        return popUp ? popUp->object().name() : "none";
    }
    int gold() { return std::stoi(game.read("ResourcesController.gold")); }
};

TEST_F(PopUpStack, NothingBeneathTheLevelPopUpHearsAPressOrAKey) {
    game.run("call Slot[Cell0].CreateItem 0\ncall LevelManager.OpenPopUpLevelUp");
    ASSERT_EQ(top(), "LevelPopUp");
    int before = gold();

    click(centreOf("BuyButton"));
    key(engine::Key::Space);
    EXPECT_EQ(gold(), before) << "a die was bought from under the pop-up";

    // Press and release are sent separately here because the carried item has to be checked while
    // the pointer is still down.
    pointer.press(game.engine(), cell(0));
    game.frames(1);
    EXPECT_EQ(game.component<GameController>().carryingItem, nullptr) << "the board heard the press";
    pointer.release(game.engine(), cell(4));
    game.frames(1);
    EXPECT_EQ(game.read("slot:0"), "0");

    click(centreOf("TowerButton"));
    EXPECT_FALSE(shown("UpgradeScreen")) << "a menu opened from under the reward pop-up";

    // The pop-up's own button still answers, and with it gone the board hears again.
    click(centreOf("LevelClaim"));
    EXPECT_EQ(top(), "none");
    EXPECT_EQ(game.read("timescale"), "1");
    EXPECT_EQ(gold(), before + 100);
    click(centreOf("BuyButton"));
    // The claim added 100 and the earlier attempts bought nothing, so this purchase is still at
    // the first die's price.
    EXPECT_EQ(gold(), before + 100 - GameController::kFirstDiePrice);
}

TEST_F(PopUpStack, TheConsolesPointerAndKeysMeetTheSameStack) {
    game.run("call Slot[Cell0].CreateItem 0\ncall LevelManager.OpenPopUpLevelUp\ndrag 0 4\nkey space");
    EXPECT_EQ(game.read("slot:0"), "0");
    EXPECT_EQ(game.read("slot:4"), "empty");
    // The price still stands at that of the first die, which shows that the Space key bought none.
    EXPECT_EQ(game.read("GameController.buildGold"), std::to_string(GameController::kFirstDiePrice));
    game.run("call LevelManager.GetRewardLevel\ndrag 0 4");
    EXPECT_EQ(game.read("slot:4"), "0");
}

TEST_F(PopUpStack, TheNewestPopUpIsDrawnOnTopWhicheverWasBuiltFirst) {
    // The notice is built before the reward pop-up, yet opened later it lies over it.
    game.run("call LevelManager.OpenPopUpLevelUp\nset ResourcesController.gold 0\ncall GameController.PlaceRandomItem");
    EXPECT_EQ(top(), "NotEnoughGold");
    auto layers = engine::widgetLayers(game.scene());
    // Layer 0 is the scene beneath, followed by the two open pop-ups from the oldest to the
    // newest.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].popUp->object().name(), "LevelPopUp");
    EXPECT_EQ(layers[2].popUp->object().name(), "NotEnoughGold");
    EXPECT_EQ(engine::buttonAt(game.scene(), centreOf("LevelClaim")), nullptr) << "the notice covers the claim";

    click(centreOf("NotEnoughGoldClose"));
    EXPECT_EQ(top(), "LevelPopUp");
    // The reward pop-up is still open, so the game has to stay stopped until that one closes as
    // well.
    EXPECT_EQ(game.read("timescale"), "0") << "closing the notice resumed the stopped game";
}

TEST_F(PopUpStack, EscapeClosesTheTopmostThroughItsCloseButtonOnly) {
    key(engine::Key::Escape);  // nothing open: nothing happens
    EXPECT_EQ(game.read("timescale"), "1");

    click(centreOf("TowerButton"));
    ASSERT_EQ(top(), "UpgradeScreen");
    // With no damage cards the upgrade is refused, and its notice opens over the upgrade screen to
    // make a stack of two.
    game.run("set UpgradeTower.currentDamageCard 0\ncall UpgradeTower.DamageUpgrade");
    ASSERT_EQ(top(), "NotEnoughDamageCards");
    key(engine::Key::Escape);
    EXPECT_FALSE(shown("NotEnoughDamageCards"));
    EXPECT_TRUE(shown("UpgradeScreen")) << "one Escape closed two pop-ups";
    EXPECT_EQ(game.read("timescale"), "0");
    key(engine::Key::Escape);  // the screen closes as its Close button does: the game resumes
    EXPECT_FALSE(shown("UpgradeScreen"));
    EXPECT_EQ(game.read("timescale"), "1");

    // A reward waits for its claim: Escape leaves it, and nothing beneath hears the key.
    game.run("call LevelManager.OpenPopUpLevelUp");
    key(engine::Key::Escape);
    EXPECT_TRUE(shown("LevelPopUp"));
    EXPECT_EQ(game.read("timescale"), "0");
}

TEST_F(PopUpStack, EscapeOnTheDefeatPopUpTakesTheWayOutItsCloseButtonTakes) {
    // Fails the level directly, so the test does not have to wait for the wall to fall.
    game.component<WallDestroy>().LevelFailed();
    ASSERT_EQ(top(), "FailedPopUp");
    int before = gold();
    key(engine::Key::Escape);
    EXPECT_FALSE(shown("FailedPopUp"));
    EXPECT_EQ(gold(), before) << "Escape claimed a reward";
    EXPECT_EQ(game.read("timescale"), "1");
}

TEST_F(PopUpStack, AShortNoticeFadesByItselfInRealTimeEvenWhileTheGameIsStopped) {
    game.run("call LevelManager.OpenPopUpLevelUp\nset ResourcesController.gold 0\ncall GameController.PlaceRandomItem");
    // This pointer is used again after the notice has faded and reopened, so the test relies on
    // the notice being hidden and shown again, not made anew.
    auto* notice = object("NotEnoughGold").getComponent<engine::PopUp>();
    game.wait(scenes::kNoticeSeconds - 0.1);
    EXPECT_TRUE(shown("NotEnoughGold"));
    EXPECT_FLOAT_EQ(notice->opacity(), 1);
    // Now half a fade past the notice's full time, where the opacity should be near 0.5; the
    // bounds of 0.2 and 0.8 leave room for the length of a frame.
    game.wait(0.1 + engine::PopUp::kFadeSeconds / 2);
    EXPECT_TRUE(shown("NotEnoughGold"));
    EXPECT_GT(notice->opacity(), 0.2f);
    EXPECT_LT(notice->opacity(), 0.8f);
    // Brings the total to one and a half fades, past the end of the fade.
    game.wait(engine::PopUp::kFadeSeconds);
    EXPECT_FALSE(shown("NotEnoughGold"));
    EXPECT_EQ(top(), "LevelPopUp");
    EXPECT_EQ(game.read("timescale"), "0");

    // Opened again, it is whole again and waits its full time.
    game.run("call LevelManager.GetRewardLevel\nset ResourcesController.gold 0\ncall GameController.PlaceRandomItem");
    EXPECT_FLOAT_EQ(notice->opacity(), 1);
    game.wait(scenes::kNoticeSeconds - 0.1);
    EXPECT_TRUE(shown("NotEnoughGold"));
}

}  // namespace
}  // namespace dw::app

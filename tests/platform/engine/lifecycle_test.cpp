// When each hook of a component runs: scene load, first frame, deactivation, reactivation,
// late activation and destruction.
#include "EngineHarness.h"

namespace dw::engine::test {
namespace {

// Follows a component through waking, enabling, starting, updating, disabling and destruction.
// Recorders log each hook, and the tests change activity, parents or lifetime between frames or
// from an update and compare the order. Activity changes made between frames call their hooks at
// once, whereas starts and destroys wait for a frame. Waking and starting happen once in a
// component's life, while enabling and disabling repeat.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectBeforeAnyStartAndStartsBeforeTheFirstUpdate) {
    log.only({"awake", "enable", "start", "update"});
    open([&](Scene& s) {
        Object& board = s.createObject("Board");
        board.addComponent<Recorder>(log, "Board1");
        board.addComponent<Recorder>(log, "Board2");
        recorded(s, "Cell", &board);
        recorded(s, "Wall");
        EXPECT_TRUE(log.lines().empty()) << "nothing wakes while the scene is being built";
    });
    // Each object is finished before the next one: all its components wake, then all are enabled,
    // and only then does its child follow. A component can thus rely on its siblings being awake
    // in its enable, but not on later objects.
    EXPECT_EQ(log.take(), (Lines{"Board1.awake", "Board2.awake", "Board1.enable", "Board2.enable", "Cell.awake",
                                 "Cell.enable", "Wall.awake", "Wall.enable"}));

    // Two frames show that all starts come before any update and are not repeated in the second
    // frame.
    frames(2);
    EXPECT_EQ(log.take(), (Lines{"Board1.start", "Board2.start", "Cell.start", "Wall.start",  //
                                 "Board1.update", "Board2.update", "Cell.update", "Wall.update",
                                 "Board1.update", "Board2.update", "Cell.update", "Wall.update"}));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedStep) {
    log.only({"start", "fixedUpdate", "update"});
    open([&](Scene& s) { recorded(s, "Enemy"); });
    // Exactly one step long, so a start left until just before the updates would show up after the
    // fixedUpdate line.
    engine.frame(Engine::kFixedStep);
    EXPECT_EQ(log.take(), (Lines{"Enemy.start", "Enemy.fixedUpdate", "Enemy.update"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheChildrenAndReactivationEnablesThemWithoutASecondStart) {
    Object* panel = nullptr;
    open([&](Scene& s) {
        panel = &recorded(s, "Panel").object();
        recorded(s, "Label", panel);
        // The icon is switched off by its own flag, so showing the panel again must not enable it.
        recorded(s, "HiddenIcon", panel).object().setActive(false);
    });
    frames(1);
    log.take();

    panel->setActive(false);
    EXPECT_EQ(log.take(), (Lines{"Panel.disable", "Label.disable"}));
    frames(3);
    EXPECT_TRUE(log.lines().empty()) << "an inactive object takes no part in the frame";

    panel->setActive(true);
    EXPECT_EQ(log.take(), (Lines{"Panel.enable", "Label.enable"}));
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Panel.update", "Label.update"}));
}

TEST_F(LifecycleTest, SettingTheSameActivityTwiceRunsNoHook) {
    Object* coin = nullptr;
    open([&](Scene& s) { coin = &recorded(s, "Coin").object(); });
    log.take();
    coin->setActive(true);
    EXPECT_TRUE(log.lines().empty());
    // Only the first call changes anything; the second must not disable the coin twice.
    coin->setActive(false);
    coin->setActive(false);
    EXPECT_EQ(log.take(), (Lines{"Coin.disable"}));
}

TEST_F(LifecycleTest, AnObjectDeactivatedBeforeItsFirstFrameStartsOnceWhenReactivated) {
    Object* popup = nullptr;
    open([&](Scene& s) { popup = &recorded(s, "Popup").object(); });
    log.take();
    // The popup is already awake and enabled but still owes its start. The debt survives the
    // inactive frames and is paid in the first active one, and the later off and on does not bring
    // it back.
    popup->setActive(false);
    frames(2);
    EXPECT_EQ(log.take(), (Lines{"Popup.disable"}));

    popup->setActive(true);
    frames(1);
    popup->setActive(false);
    popup->setActive(true);
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Popup.enable", "Popup.start", "Popup.update", "Popup.disable", "Popup.enable",
                                 "Popup.update"}));
}

TEST_F(LifecycleTest, AnObjectCreatedInactiveAwakesOnlyWhenFirstActivated) {
    Object* shop = nullptr;
    open([&](Scene& s) {
        shop = &recorded(s, "Shop").object();
        recorded(s, "Offer", shop);
        // Still inside the builder, before anything wakes, so neither Shop nor its child Offer
        // gets a hook when the scene opens.
        shop->setActive(false);
    });
    frames(2);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(shop->getComponent<Recorder>()->hasAwoken());

    shop->setActive(true);
    EXPECT_EQ(log.take(), (Lines{"Shop.awake", "Shop.enable", "Offer.awake", "Offer.enable"}));
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Shop.start", "Offer.start", "Shop.update", "Offer.update"}));

    shop->setActive(false);
    shop->setActive(true);
    EXPECT_EQ(log.take(), (Lines{"Shop.disable", "Offer.disable", "Shop.enable", "Offer.enable"}))
        << "awake runs once in an object's life";
}

TEST_F(LifecycleTest, AChildUnderAnInactiveParentWakesWithItsParent) {
    Object* menu = nullptr;
    open([&](Scene& s) {
        menu = &s.createObject("Menu");
        menu->setActive(false);
        // Item is active by its own flag; only the parent holds it back. That is why activating
        // Menu alone is enough to wake it.
        recorded(s, "Item", menu);
    });
    EXPECT_TRUE(log.lines().empty());
    menu->setActive(true);
    EXPECT_EQ(log.take(), (Lines{"Item.awake", "Item.enable"}));
}

TEST_F(LifecycleTest, AComponentAddedToALiveObjectWakesAtOnceAndStartsNextFrame) {
    Object* die = nullptr;
    open([&](Scene& s) { die = &s.createObject("Die"); });
    frames(1);
    // Added between frames to an object already live, so awake and enable run within the call,
    // while the start is left for the next frame.
    die->addComponent<Recorder>(log, "Glow");
    EXPECT_EQ(log.take(), (Lines{"Glow.awake", "Glow.enable"}));
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Glow.start", "Glow.update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameDisablingThenDestroyingTheWholeTree) {
    log.only({"update", "disable", "destroy"});
    Object* enemy = nullptr;
    open([&](Scene& s) {
        Recorder& killer = recorded(s, "Turret");
        enemy = &recorded(s, "Enemy").object();
        recorded(s, "HealthBar", enemy);
        recorded(s, "Wall");
        // Enemy comes after Turret in the walk and still gets its update, as does its health bar.
        // Both are disabled before either is destroyed, so a destroy hook never runs while part of
        // the tree is still enabled.
        killer.then("update", [&s, &enemy] { s.destroy(*enemy); });
    });
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Turret.update", "Enemy.update", "HealthBar.update", "Wall.update", "Enemy.disable",
                                 "HealthBar.disable", "Enemy.destroy", "HealthBar.destroy"}));
    EXPECT_EQ(scene().find("Enemy"), nullptr);
    EXPECT_EQ(scene().find("HealthBar"), nullptr);
    EXPECT_EQ(scene().objects().size(), 2u);
}

// Destroy hooks pair with awake, and disable hooks with enable. Sleeping was already disabled
// before the destroy, so it logs only the destroy; NeverShown never woke and logs nothing, though
// both leave the scene.
TEST_F(LifecycleTest, DestroyingAnInactiveObjectOnlyDestroysAndANeverWokenOneRunsNoHook) {
    Object *sleeping = nullptr, *neverShown = nullptr;
    open([&](Scene& s) {
        sleeping = &recorded(s, "Sleeping").object();
        neverShown = &recorded(s, "NeverShown").object();
        neverShown->setActive(false);
    });
    sleeping->setActive(false);
    log.take();
    scene().destroy(*sleeping);
    scene().destroy(*neverShown);
    scene().destroy(*neverShown);  // twice is harmless
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Sleeping.destroy"}));
    EXPECT_TRUE(scene().objects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeAndStandsStillAtTimeScaleZero) {
    log.only({"disable", "destroy"});
    Object* bullet = nullptr;
    open([&](Scene& s) { bullet = &recorded(s, "Bullet").object(); });
    // The frames at scale 1 add up to 16 + 15 + 1 = 32, and the 200 stopped ones add nothing. A
    // length of 1/64 s is exact in binary, so the bullet goes on the 32nd such frame without
    // rounding error.
    scene().destroy(*bullet, 0.5);  // 32 frames of 1/64 s

    frames(16);
    engine.setTimeScale(0);
    frames(200);
    EXPECT_TRUE(log.lines().empty()) << "stopped game time holds the destroy back";
    EXPECT_FALSE(bullet->isDestroyed());

    engine.setTimeScale(1);
    frames(15);
    EXPECT_TRUE(log.lines().empty());
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Bullet.disable", "Bullet.destroy"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Object *hidden = nullptr, *shown = nullptr, *die = nullptr;
    open([&](Scene& s) {
        hidden = &s.createObject("Hidden");
        hidden->setActive(false);
        shown = &s.createObject("Shown");
        die = &recorded(s, "Die", shown).object();
    });
    log.take();
    // Moving changes only whether the die is active through its parents, not its own flag, which
    // is why moving it back is enough to enable it. It is already awake, so no second awake is
    // logged.
    die->setParent(hidden);
    EXPECT_FALSE(die->activeInHierarchy());
    die->setParent(shown);
    EXPECT_TRUE(die->activeInHierarchy());
    EXPECT_EQ(log.take(), (Lines{"Die.disable", "Die.enable"}));
}

TEST_F(LifecycleTest, AnObjectCannotBecomeItsOwnAncestor) {
    Object *root = nullptr, *child = nullptr;
    open([&](Scene& s) {
        root = &s.createObject("Root");
        child = &s.createObject("Child", root);
    });
    // Both calls must leave the tree as it was. Accepting either would close a loop, and a walk up
    // the parents would never reach a root.
    root->setParent(child);
    root->setParent(root);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(child->parent(), root);
    EXPECT_TRUE(child->activeInHierarchy());
}

}  // namespace
}  // namespace dw::engine::test

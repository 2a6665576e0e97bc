// Scene changes, class-wide values that outlive them, and the application's events.
#include "EngineHarness.h"
#include "platform/engine/ClassValues.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"

namespace dw::engine::test {
namespace {

// Scene loads are requests: the tests ask for one, run a frame, and read from the log the order in
// which recorded objects were torn down and woken. Other tests build a scene and check lookups,
// templates, application events and run state on it. Lines collect in the shared log until
// log.take() hands them over and empties it, so steps whose lines do not matter are followed by a
// bare take().
class SceneTest : public EngineTest {
protected:
    /// "Loader" (index 0: Gate), "MainScene" (index 1: Board, Cell under it) and "Chests"
    /// (index 2: Chest), "Loader" opened.
    void openThreeScenes() {
        engine.registerScene("MainScene", 1, [&](Scene& s) {
            Object& board = recorded(s, "Board").object();
            recorded(s, "Cell", &board);
        });
        engine.registerScene("Chests", 2, [&](Scene& s) { recorded(s, "Chest"); });
        open([&](Scene& s) { recorded(s, "Gate"); }, "Loader", 0);
        // Gets Gate's start and first update out of the way, and take() drops their lines, so a
        // test begins with an empty log.
        frames(1);
        log.take();
    }
};

struct LoadCase {
    const char* how;
    std::function<void(Engine&)> load;
};

class SceneLoad : public SceneTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SceneLoad, ReplacesTheSceneAtTheEndOfTheFrameTearingTheOldOneDownFirst) {
    openThreeScenes();
    Recorder& gate = *scene().find("Gate")->getComponent<Recorder>();
    // The hook runs in the middle of a frame, after Gate's update line. Reading the scene's name
    // straight after the request shows that asking does not switch scenes by itself.
    gate.then("update", [&] {
        GetParam().load(engine);
        gate.note("still in " + engine.currentScene()->name());
    });
    frames(1);
    // The old scene is disabled and destroyed before anything in the new one wakes. Awake and
    // enable come as a pair per object, parent before child, and start is left to the next frame.
    EXPECT_EQ(log.take(), (Lines{"Gate.update", "Gate.still in Loader", "Gate.disable", "Gate.destroy", "Board.awake",
                                 "Board.enable", "Cell.awake", "Cell.enable"}))
        << GetParam().how;
    ASSERT_NE(engine.currentScene(), nullptr);
    EXPECT_EQ(scene().name(), "MainScene");
    EXPECT_EQ(scene().buildIndex(), 1);
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Board.start", "Cell.start", "Board.update", "Cell.update"}));
}

INSTANTIATE_TEST_SUITE_P(ByNameAndIndex, SceneLoad,
                         ::testing::Values(LoadCase{"by name", [](Engine& e) { e.loadScene("MainScene"); }},
                                           LoadCase{"by build index", [](Engine& e) { e.loadScene(1); }}));

TEST_F(SceneTest, TeardownDisablesEveryActiveObjectBeforeDestroyingAny) {
    openThreeScenes();
    engine.loadScene("MainScene");
    // The first frame ends with the switch to MainScene, the second gets its start hooks over
    // with, so no start lines turn up below.
    frames(2);
    log.take();
    engine.loadScene("Chests");
    frames(1);
    // The outgoing scene still gets its updates in the frame that ends with the load. Teardown
    // then takes two passes, so both objects still exist while the disable hooks run.
    EXPECT_EQ(log.take(), (Lines{"Board.update", "Cell.update", "Board.disable", "Cell.disable", "Board.destroy",
                                 "Cell.destroy", "Chest.awake", "Chest.enable"}));
}

TEST_F(SceneTest, AnInactiveObjectIsOnlyDestroyedAtTeardown) {
    openThreeScenes();
    engine.loadScene("MainScene");
    frames(2);
    scene().find("Cell")->setActive(false);
    log.only({"disable", "destroy"});
    // Drops whatever hiding Cell has noted, so the lines below come from the teardown alone.
    log.take();
    engine.loadScene(2);
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Board.disable", "Board.destroy", "Cell.destroy"}));
}

TEST_F(SceneTest, TheLastLoadAskedForInAFrameWins) {
    openThreeScenes();
    engine.loadScene("MainScene");
    engine.loadScene("Chests");
    frames(1);
    EXPECT_EQ(scene().name(), "Chests");

    // A plain load asked for after an async one takes its place. The second frame would show the
    // async load if it were merely late: the scene would be MainScene.
    auto async = engine.loadSceneAsync("MainScene");
    engine.loadScene("Loader");
    frames(2);
    EXPECT_EQ(scene().name(), "Loader");

    engine.loadScene("Chests");
    auto later = engine.loadSceneAsync("MainScene");
    frames(1);
    EXPECT_EQ(scene().name(), "MainScene");
    EXPECT_TRUE(later->isDone());
}

TEST_F(SceneTest, AnUnknownSceneLeavesTheCurrentOneRunning) {
    openThreeScenes();
    engine.loadScene("Nowhere");
    engine.loadScene(42);
    // An unknown name still gives back an operation, but it is not done after three frames, so
    // code polling isDone() cannot count on a wrong name to end its wait.
    auto op = engine.loadSceneAsync("Nowhere");
    frames(3);
    EXPECT_EQ(scene().name(), "Loader");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.sceneNameAt(2), "Chests");
    EXPECT_EQ(engine.sceneNameAt(7), std::nullopt);
}

TEST_F(SceneTest, AnAsyncLoadIsDoneAfterAtLeastOneFrameWithTheNewSceneActive) {
    openThreeScenes();
    Recorder& gate = *scene().find("Gate")->getComponent<Recorder>();
    std::shared_ptr<AsyncOperation> op;
    gate.then("update", [&] {
        // Gate updates again in the second frame. Without the check it would ask again and replace
        // op, and the test would be looking at the wrong request.
        if (!op) op = engine.loadSceneAsync("MainScene");
    });
    frames(1);
    ASSERT_TRUE(op);
    // Unlike loadScene(), which switches at the end of the frame that asked, an async load asked
    // for during a frame is held until the end of the next one.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scene().name(), "Loader") << "the frame that asked does not count";
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scene().name(), "MainScene");
}

TEST_F(SceneTest, AnAsyncLoadAskedBetweenFramesIsDoneAfterTheNextFrame) {
    openThreeScenes();
    auto op = engine.loadSceneAsync("Chests");
    EXPECT_FALSE(op->isDone());
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scene().name(), "Chests");
}

TEST_F(SceneTest, BuildingASceneWakesNothingUntilTheWholeSceneIsBuilt) {
    engine.registerTemplate("Die", [&](Scene& s, Object* parent) -> Object& {
        return recorded(s, "Die", parent).object();
    });
    open([&](Scene& s) {
        // Inside the builder, instantiate() makes the object but leaves it asleep. After the build
        // the objects wake in the order they were made, Die and then Board.
        s.instantiate("Die");
        EXPECT_TRUE(log.lines().empty()) << "an instance made while building waits for the build";
        recorded(s, "Board");
    });
    EXPECT_EQ(log.take(), (Lines{"Die.awake", "Die.enable", "Board.awake", "Board.enable"}));
}

/// A subsystem's value of one run, kept in the run state's slot for its type, as the game
/// keeps its shared values in its own run state.
struct Treasury {
    std::int32_t gold = 500;
};

TEST_F(SceneTest, RunValuesSurviveASceneChangeAndResetToTheirInitialValues) {
    Treasury& treasury = engine.runState().get<Treasury>();
    ClassValues& values = engine.runState().classValues();
    // Registers the live field by address, with a function to reset it: parsing "1234" changes
    // treasury.gold itself, and resetAll() puts back 500.
    values.add("Treasury.gold", &treasury.gold, [&treasury] { treasury.gold = 500; });
    engine.registerScene("Shop", 1, [](Scene& s) { s.createObject("Till"); });
    open([](Scene& s) { s.createObject("Till"); });
    const FieldRef* gold = values.find("Treasury.gold");
    ASSERT_NE(gold, nullptr);
    ASSERT_TRUE(parseIntoField(*gold, "1234"));

    engine.loadScene("Shop");
    frames(1);
    EXPECT_EQ(scene().name(), "Shop");
    EXPECT_EQ(&engine.runState().get<Treasury>(), &treasury) << "one slot per type for the whole run";
    EXPECT_EQ(treasury.gold, 1234);
    EXPECT_EQ(formatField(*values.find("Treasury.gold")), "1234");

    values.resetAll();
    EXPECT_EQ(treasury.gold, 500);
    EXPECT_EQ(values.find("Treasury.silver"), nullptr);
}

TEST_F(SceneTest, EachEngineWithoutARunStateOfItsOwnKeepsABareOne) {
    // Given empty services, an engine makes its own run state, so the 7 written here does not
    // reach the fixture's engine.
    Engine other{EngineServices{}};
    other.runState().get<Treasury>().gold = 7;
    EXPECT_EQ(engine.runState().get<Treasury>().gold, 500);
    EXPECT_NE(&other.runState(), &engine.runState());

    // Declared before the engine that uses it, so it is destroyed after it.
    RunState given;
    EngineServices services;
    services.runState = &given;
    Engine playing{services};
    EXPECT_EQ(&playing.runState(), &given);
}

TEST_F(SceneTest, PauseFocusAndQuitReachEveryActiveComponent) {
    engine.registerScene("Main", 1, [&](Scene& s) {
        recorded(s, "Income");
        // Hidden during the build, this panel never wakes. It gets none of the events below and no
        // destroy at teardown, unlike an object hidden after it had woken.
        recorded(s, "HiddenPanel").object().setActive(false);
        recorded(s, "Notifications");
    });
    log.only({"pause", "resume", "focus", "blur", "quit", "disable", "destroy"});
    engine.openFirstScene(1);
    engine.pause(true);
    engine.focus(false);
    // A frame between the events shows that they are delivered once, not repeated by the frame.
    frames(1);
    engine.focus(true);
    engine.pause(false);
    EXPECT_EQ(log.take(), (Lines{"Income.pause", "Notifications.pause", "Income.blur", "Notifications.blur",
                                 "Income.focus", "Notifications.focus", "Income.resume", "Notifications.resume"}));

    engine.quit();
    EXPECT_EQ(log.take(), (Lines{"Income.quit", "Notifications.quit", "Income.disable", "Notifications.disable",
                                 "Income.destroy", "Notifications.destroy"}))
        << "quit runs before the last scene is torn down";
    EXPECT_TRUE(engine.hasQuit());
    EXPECT_EQ(engine.currentScene(), nullptr);
    engine.quit();
    frames(2);
    EXPECT_TRUE(log.lines().empty()) << "after quitting nothing runs";
}

TEST_F(SceneTest, QuitFromInsideAnUpdateFinishesTheFrameFirst) {
    open([&](Scene& s) {
        Recorder& button = recorded(s, "QuitButton");
        recorded(s, "Board");
        // Between frames quit() tears the scene down before it returns. Here, inside a frame, it
        // waits: Board still gets its update, then the quit hooks and teardown follow.
        button.then("update", [&] { engine.quit(); });
    });
    log.only({"update", "quit", "disable", "destroy"});
    log.take();
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"QuitButton.update", "Board.update", "QuitButton.quit", "Board.quit",
                                 "QuitButton.disable", "Board.disable", "QuitButton.destroy", "Board.destroy"}));
    EXPECT_EQ(engine.currentScene(), nullptr);
}

TEST_F(SceneTest, TemplatesAreInstantiatedUnderTheirParentAndUnknownOnesGiveNothing) {
    engine.registerTemplate("Enemy", [&](Scene& s, Object* parent) -> Object& {
        Object& enemy = recorded(s, "Enemy", parent).object();
        recorded(s, "HealthBar", &enemy);
        return enemy;
    });
    Object* wave = nullptr;
    open([&](Scene& s) { wave = &s.createObject("Wave"); });
    // With the scene already built, instantiate() wakes the new object and its child before it
    // returns, so their lines are there without a frame.
    Object* enemy = scene().instantiate("Enemy", wave);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->parent(), wave);
    EXPECT_EQ(log.take(), (Lines{"Enemy.awake", "Enemy.enable", "HealthBar.awake", "HealthBar.enable"}));
    EXPECT_EQ(scene().instantiate("Dragon"), nullptr);
    EXPECT_EQ(engine.findTemplate("Dragon"), nullptr);
}

TEST_F(SceneTest, FindingByNameTagAndType) {
    open([&](Scene& s) {
        Object& a = s.createObject("Enemy1");
        a.setTag("Enemy");
        Object& b = s.createObject("Enemy2");
        b.setTag("Enemy");
        b.setActive(false);
        s.createObject("Wall").addComponent<Recorder>(log, "Wall");
    });
    // Enemy2 is inactive: the lookup by name still finds it, while both tag lookups leave it out
    // and see one enemy of the two.
    EXPECT_EQ(scene().find("Enemy2")->name(), "Enemy2");
    EXPECT_EQ(scene().find("Nobody"), nullptr);
    ASSERT_EQ(scene().findWithTag("Enemy").size(), 1u);
    EXPECT_EQ(scene().findWithTag("Enemy")[0]->name(), "Enemy1");
    EXPECT_EQ(scene().countActiveWithTag("Enemy"), 1);
    EXPECT_EQ(scene().componentsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(scene().componentsNamed("Recorder").size(), 1u);
    EXPECT_EQ(scene().find("Wall")->findComponent("Recorder"), scene().componentsOfType<Recorder>()[0]);
}

TEST_F(SceneTest, AComponentTakenAfterAnObjectWasAskedForItIsFoundByType) {
    open([&](Scene& s) { recorded(s, "Die"); });
    Object& die = *scene().find("Die");
    Recorder* recorder = die.getComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    // Null for a type the object does not have yet. That answer must not stick once a collider is
    // added, which the second query checks.
    EXPECT_EQ(die.getComponent<Collider>(), nullptr);
    EXPECT_EQ(die.getComponent<Component>(), recorder) << "a base type finds the first component";

    Collider& collider = Collider::box(die, {1, 1});
    EXPECT_EQ(die.getComponent<Collider>(), &collider) << "asked again after it was added";
    EXPECT_EQ(die.getComponent<Component>(), recorder) << "still the first one";
    EXPECT_EQ(die.getComponent<Recorder>(), recorder);
    EXPECT_EQ(scene().createObject("Other").getComponent<Recorder>(), nullptr) << "each object answers for itself";
}

TEST_F(SceneTest, ComponentsAreListedByTypeAndScreenPartsMarkTheirObjectsAsTheyCome) {
    open([&](Scene& s) {
        s.createObject("Label").addComponent<Text>();
        recorded(s, "Wall");
    });
    ASSERT_EQ(scene().componentsOfType<Widget>().size(), 1u);
    ASSERT_EQ(scene().componentsOfType<Button>().size(), 0u);
    EXPECT_TRUE(scene().find("Label")->carriesUi());
    EXPECT_FALSE(scene().find("Wall")->carriesUi());

    Object& buy = scene().createObject("Buy");
    Button& button = buy.addComponent<Button>();
    buy.addComponent<Recorder>(log, "Buy");
    Object& notice = scene().createObject("Notice");
    notice.addComponent<PopUp>();
    Text& more = scene().find("Wall")->addComponent<Text>();
    // Wall took its text after Buy took its button, yet comes first because Wall is the older
    // object. The PopUp is not listed: it marks its object as part of the screen without being a
    // Widget.
    EXPECT_EQ(scene().componentsOfType<Widget>(), (std::vector<Widget*>{scene().componentsOfType<Text>()[0], &more, &button}))
        << "in object order, each class told apart once it is met";
    EXPECT_EQ(scene().componentsOfType<Button>(), std::vector<Button*>{&button});
    EXPECT_EQ(scene().componentsOfType<PopUp>().size(), 1u);
    EXPECT_EQ(scene().componentsOfType<Recorder>().size(), 2u);
    EXPECT_TRUE(buy.carriesUi());
    EXPECT_TRUE(notice.carriesUi()) << "a pop-up is part of the screen too";
    EXPECT_TRUE(scene().find("Wall")->carriesUi()) << "once it took a widget";
}

}  // namespace
}  // namespace dw::engine::test

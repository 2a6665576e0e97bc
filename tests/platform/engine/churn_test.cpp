// Hooks that create, destroy, show and hide objects while the engine is walking over them.
// Run under the debug preset too: AddressSanitizer catches what these would leave dangling.
#include "EngineHarness.h"

namespace dw::engine::test {
namespace {

// Changes the scene from inside the very loops that call the hooks, and pins down what the engine
// then does. The tests open a scene of recorders, attach reactions with then(), drive frames or
// activity changes, and compare the logged order. Setting a reaction again for the same hook
// replaces the earlier one. Since take() returns the log and empties it, a comparison covers only
// the lines since the last take.
class ChurnTest : public EngineTest {
protected:
    // Has to run before anything instantiates "Spark". The recorder in each instance makes its
    // hooks show up in the fixture's log.
    void registerSpark() {
        engine.registerTemplate("Spark", [this](Scene& s, Object* parent) -> Object& {
            Object& spark = recorded(s, "Spark", parent).object();
            Collider::circle(spark, 0.5f, true);
            return spark;
        });
    }
};

TEST_F(ChurnTest, AnObjectBuiltDuringAnUpdateWakesThatFrameAndStartsTheNext) {
    Recorder* spawner = nullptr;
    open([&](Scene& s) {
        spawner = &recorded(s, "Spawner");
        recorded(s, "Wall");
    });
    frames(1);
    spawner->then("update", [&] {
        // The count already includes the frame under way, so this is the first frame with the
        // reaction set; without the check the next frame would build another. Built wakes only
        // after Wall's update, although it was made during Spawner's, and its start waits for the
        // next frame.
        if (engine.frameCount() == 2) recorded(scene(), "Built");
    });
    log.take();
    frames(2);
    EXPECT_EQ(log.take(), (Lines{"Spawner.update", "Wall.update", "Built.awake", "Built.enable",  //
                                 "Built.start", "Spawner.update", "Wall.update", "Built.update"}));
}

TEST_F(ChurnTest, InstancesMadeInFixedStepsAndUpdatesStartBeforeTheirFirstUpdate) {
    registerSpark();
    Recorder* spawner = nullptr;
    open([&](Scene& s) { spawner = &recorded(s, "Spawner"); });
    auto spawn = [&] { scene().instantiate("Spark"); };
    spawner->then("fixedUpdate", spawn).then("update", spawn);
    Collider::circle(spawner->object(), 1.0f);  // every spark lands on it
    log.only({"start", "update"});
    log.take();
    // The spark from the fixed step starts and updates in this same frame. The one made in
    // Spawner's update must wait, so the next frame logs two starts: that spark and the new one
    // from its own fixed step.
    frames(1, Engine::kFixedStep);
    EXPECT_EQ(log.take(), (Lines{"Spawner.start", "Spark.start", "Spawner.update", "Spark.update"}));
    frames(1, Engine::kFixedStep);
    EXPECT_EQ(log.take(), (Lines{"Spark.start", "Spark.start", "Spawner.update", "Spark.update", "Spark.update",
                                 "Spark.update"}));
    frames(20, Engine::kFixedStep);
    // By now 1 + 1 + 20 = 22 frames have run with one fixed step each, and each frame made two
    // sparks beside the spawner: 45 objects.
    EXPECT_EQ(scene().objects().size(), 1u + 2 * 22);
}

TEST_F(ChurnTest, AnUpdateMayDestroyAnyObjectIncludingItselfAndItsParent) {
    log.only({"update", "disable", "destroy"});
    open([&](Scene& s) {
        Object& squad = recorded(s, "Squad").object();
        Recorder& soldier = recorded(s, "Soldier", &squad);
        recorded(s, "Medic", &squad);
        recorded(s, "Wall");
        // Destroying only queues the object, so Medic and Wall still get their update and find()
        // still returns Wall. The queue is worked off in the order asked: Soldier goes first, so
        // Squad's tree then holds only Medic, and a tree is disabled whole before its first
        // destroy.
        soldier.then("update", [&s, &squad, &soldier] {
            s.destroy(soldier.object());
            s.destroy(squad);
            s.destroy(*s.find("Wall"));
        });
    });
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Squad.update", "Soldier.update", "Medic.update", "Wall.update",     //
                                 "Soldier.disable", "Soldier.destroy",                                //
                                 "Squad.disable", "Medic.disable", "Squad.destroy", "Medic.destroy",  //
                                 "Wall.disable", "Wall.destroy"}));
    EXPECT_TRUE(scene().objects().empty());
    frames(2);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ChurnTest, HidingAnObjectMidStepKeepsItOutOfTheRestOfTheStep) {
    log.only({"fixedUpdate", "update"});
    Recorder *first = nullptr, *second = nullptr, *late = nullptr;
    open([&](Scene& s) {
        first = &recorded(s, "First");
        second = &recorded(s, "Second");
        late = &recorded(s, "Late");
        late->object().setActive(false);
    });
    // Late wakes here for the first time and has not started, so it misses this step but starts in
    // time for the update. In the second frame Second is switched back on while its place is still
    // ahead, so it joins that same step.
    first->then("fixedUpdate", [&] {
        second->object().setActive(!second->object().activeSelf());
        late->object().setActive(true);
    });
    frames(2, Engine::kFixedStep);
    EXPECT_EQ(log.take(), (Lines{"First.fixedUpdate", "First.update", "Late.update",  // Second hidden
                                 "First.fixedUpdate", "Second.fixedUpdate", "Late.fixedUpdate", "First.update",
                                 "Second.update", "Late.update"}));
}

// A pool puts objects away and takes them out again: one taken out keeps its place among
// the objects, and joins a walk under way only where that place is still ahead.
TEST_F(ChurnTest, APooledObjectShownAgainKeepsItsPlaceInTheWalk) {
    log.only({"update"});
    Recorder *first = nullptr, *pooled = nullptr, *child = nullptr, *last = nullptr;
    open([&](Scene& s) {
        first = &recorded(s, "First");
        pooled = &recorded(s, "Pooled");
        child = &recorded(s, "Child", &pooled->object());
        last = &recorded(s, "Last");
    });
    frames(1);
    log.take();
    pooled->object().setActive(false);
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"First.update", "Last.update"}));

    last->then("update", [&] { pooled->object().setActive(true); });
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"First.update", "Last.update"})) << "its place was passed";
    // Replaces the reaction, so that the next frame shows the pooled object with no further
    // activity change.
    last->then("update", [] {});
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"First.update", "Pooled.update", "Child.update", "Last.update"}));

    // Hiding and showing again within one hook must neither drop an object from the walk nor have
    // it visited twice.
    first->then("update", [&] {
        pooled->object().setActive(false);
        last->object().setActive(false);
        pooled->object().setActive(true);
        last->object().setActive(true);
        child->object().setActive(false);
    });
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"First.update", "Pooled.update", "Last.update"}));
}

TEST_F(ChurnTest, DestroyHooksMayMakeAndDestroyMoreObjects) {
    registerSpark();
    log.only({"awake", "destroy"});
    Recorder *bomb = nullptr, *crate = nullptr;
    open([&](Scene& s) {
        bomb = &recorded(s, "Bomb");
        crate = &recorded(s, "Crate");
    });
    // Crate is queued while destroys are already being worked off, and must still go in the same
    // frame. Debris has no recorder, so it leaves no line.
    bomb->then("destroy", [&] {
        scene().instantiate("Spark");
        scene().destroy(crate->object());
    });
    crate->then("destroy", [&] {
        Object& debris = scene().createObject("Debris");
        scene().destroy(debris);
    });
    log.take();
    scene().destroy(bomb->object());
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Bomb.destroy", "Spark.awake", "Crate.destroy"}));
    // The extra frame lets the destroy queued last, that of Debris, take effect before the objects
    // are counted.
    frames(1);
    ASSERT_EQ(scene().objects().size(), 1u);
    EXPECT_EQ(scene().objects()[0]->name(), "Spark");
}

TEST_F(ChurnTest, AnEnableThatHidesItsOwnObjectStopsTheOtherComponentsEnabling) {
    Object* gate = nullptr;
    open([&](Scene& s) {
        gate = &s.createObject("Gate");
        Recorder& first = gate->addComponent<Recorder>(log, "First");
        gate->addComponent<Recorder>(log, "Second");
        // Both components are awake by now, but Second is not yet enabled. It therefore gets
        // neither an enable nor a disable until the object is shown again.
        first.then("enable", [gate] { gate->setActive(false); });
    });
    EXPECT_EQ(log.take(), (Lines{"First.awake", "Second.awake", "First.enable", "First.disable"}));
    // The lookup returns the first recorder, the one whose reaction would hide the gate again.
    gate->getComponent<Recorder>()->then("enable", [] {});
    gate->setActive(true);
    EXPECT_EQ(log.take(), (Lines{"First.enable", "Second.enable"}));
}

TEST_F(ChurnTest, AnAwakeMayAddComponentsToItsObject) {
    open([&](Scene& s) {
        Object& die = s.createObject("Die");
        Recorder& body = die.addComponent<Recorder>(log, "Body");
        // Added is woken and enabled inside Body's awake, ahead of Body's own enable. The starts
        // follow that order, while the updates follow the order of the components.
        body.then("awake", [&die, this] { die.addComponent<Recorder>(log, "Added"); });
    });
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Body.awake", "Added.awake", "Added.enable", "Body.enable", "Added.start", "Body.start",
                                 "Body.update", "Added.update"}));
}

TEST_F(ChurnTest, TeardownHooksThatMakeDestroyOrLoadThingsChangeNothing) {
    registerSpark();
    engine.registerScene("Next", 1, [this](Scene& s) { recorded(s, "Arrival"); });
    Recorder* leaving = nullptr;
    open([&](Scene& s) {
        leaving = &recorded(s, "Leaving");
        recorded(s, "Other");
    });
    // All three requests come while the scene is already being torn down: no Spark wakes, Other is
    // destroyed just once, and the second load must not displace Next.
    leaving->then("disable", [&] {
        scene().instantiate("Spark");
        scene().destroy(*scene().find("Other"));
        engine.loadScene("First");
    });
    frames(1);
    log.take();
    engine.loadScene("Next");
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Leaving.update", "Other.update", "Leaving.disable", "Other.disable",
                                 "Leaving.destroy", "Other.destroy", "Arrival.awake", "Arrival.enable"}));
    frames(3);
    EXPECT_EQ(scene().name(), "Next") << "a load asked for by the outgoing scene is dropped";
}

TEST_F(ChurnTest, ATriggerReactionMayBringNewCollidersIntoTheWorld) {
    registerSpark();
    Recorder* mine = nullptr;
    open([&](Scene& s) {
        mine = &recorded(s, "Mine");
        Collider::box(mine->object(), {2, 2}, true);
        Object& rover = s.createObject("Rover");
        Collider::circle(rover, 0.5f);
    });
    mine->then("trigger", [&] { scene().instantiate("Spark"); });
    log.only({"trigger"});
    log.take();
    // One step a frame: the first reports Rover and the other nine a spark each. The tenth
    // reaction makes a spark that has had no step yet, so 2 + 10 = 12 objects remain.
    frames(10, Engine::kFixedStep);
    // Each spark lands on the mine, which makes the next one in the step after.
    Lines heardByMine;
    // Sparks carry recorders too, so their own trigger lines have to be left out.
    for (const std::string& line : log.lines())
        if (line.starts_with("Mine.")) heardByMine.push_back(line);
    Lines expected{"Mine.trigger(Rover)"};
    expected.insert(expected.end(), 9, "Mine.trigger(Spark)");
    EXPECT_EQ(heardByMine, expected);
    EXPECT_EQ(scene().objects().size(), 12u);
}

}  // namespace
}  // namespace dw::engine::test

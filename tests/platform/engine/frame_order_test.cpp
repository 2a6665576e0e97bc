// The phases of one frame and the fixed steps that game time pays for.
#include <limits>

#include "EngineHarness.h"

namespace dw::engine::test {
namespace {

// Pins the order of phases within one frame and the way real seconds turn into game time and fixed
// steps. One test logs a whole frame with a moving collider, a queued press, a running sequence
// and a pending destroy. The parameterised cases count fixed steps over many frames at different
// time scales. The remaining tests cover delta times and invalid input.
class FrameOrderTest : public EngineTest {};

// Never finishes by itself. It waits before the first note, so each note belongs to a resumed
// frame, and the recorder must live as long as the sequence does.
Sequence noteEachFrame(Recorder* who) {
    for (;;) {
        co_await waitNextFrame();
        who->note("sequence");
    }
}

TEST_F(FrameOrderTest, FixedStepsAndTheirTriggersComeFirstThenInputThenUpdateThenSequencesThenDestroys) {
    log.only({"fixedUpdate", "no", "sees", "trigger", "update", "sequence", "disable", "destroy"});
    Recorder *walker = nullptr, *wall = nullptr, *doomed = nullptr;
    open([&](Scene& s) {
        walker = &recorded(s, "Walker");
        Collider::circle(walker->object(), 0.25f);
        // With radius 0.25 and half a unit a step, the right edge is at -0.75 after the first step
        // and at -0.25 after the second. The wall is 1 wide and begins at -0.5, so only the second
        // step touches it.
        walker->object().setPosition({-1.5f, 0, 0});  // reaches the wall in the second step
        wall = &recorded(s, "Wall");
        Collider::box(wall->object(), {1, 4}, true);
        doomed = &recorded(s, "Doomed");
    });
    Object& walkerObject = walker->object();
    walker->then("fixedUpdate", [&] {
        walkerObject.setPosition(walkerObject.position() + Vec3{0.5f, 0, 0});
        walker->note(engine.input().pointerWentDown() ? "sees the press" : "no press yet");
    });
    walker->then("update", [&] { walker->note(engine.input().pointerWentDown() ? "sees the press" : "no press yet"); });
    // No time passes, so no fixed step runs and the walker stays put. The doomed object gets its
    // reaction only afterwards, or it would already be gone in the frame under test.
    engine.frame(0);  // starts
    wall->startSequence(noteEachFrame(wall));
    doomed->then("update", [&] { scene().destroy(doomed->object()); });
    log.take();

    // Queued before the frame, yet both fixed steps log "no press yet", since input is taken in
    // only after them.
    engine.input().queuePointer(PointerEvent::Down, {10, 10});
    engine.frame(2 * Engine::kFixedStep);
    EXPECT_EQ(log.take(), (Lines{
                              "Walker.fixedUpdate",
                              "Walker.no press yet",
                              "Wall.fixedUpdate",
                              "Doomed.fixedUpdate",
                              "Walker.fixedUpdate",
                              "Walker.no press yet",
                              "Wall.fixedUpdate",
                              "Doomed.fixedUpdate",
                              "Walker.trigger(Wall)",
                              "Wall.trigger(Walker)",  //
                              "Walker.update",
                              "Walker.sees the press",
                              "Wall.update",
                              "Doomed.update",
                              "Wall.sequence",  //
                              "Doomed.disable",
                              "Doomed.destroy",
                          }));
}

struct FixedStepCase {
    double timeScale;
    double frameSeconds;
    int frames;
    int expectedSteps;
};

class FixedStepCount : public FrameOrderTest, public ::testing::WithParamInterface<FixedStepCase> {};

// The cases imply a step of 0.02 s: one second pays for 50. A frame of 1/60 s is shorter than
// that, so unused time must carry over, with six such frames paying for five steps.
TEST_P(FixedStepCount, FixedStepsFollowScaledTime) {
    const FixedStepCase& c = GetParam();
    int steps = 0;
    open([&](Scene& s) { recorded(s, "Enemy").then("fixedUpdate", [&] { ++steps; }); });
    engine.setTimeScale(c.timeScale);
    frames(c.frames, c.frameSeconds);
    EXPECT_EQ(steps, c.expectedSteps);
    // Game time advances in full even when the step limit cuts a stall short: the last case passes
    // a whole second, worth 50 steps.
    EXPECT_NEAR(engine.time(), c.timeScale * c.frames * c.frameSeconds, 1e-9);
    EXPECT_NEAR(engine.realtime(), c.frames * c.frameSeconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedStepCount,
                         ::testing::Values(FixedStepCase{1.0, 1.0 / 60, 60, 50},                          // one second of play
                                           FixedStepCase{0.5, 1.0 / 60, 60, 25},                          // slow motion
                                           FixedStepCase{0.0, 1.0 / 60, 60, 0},                           // the game stopped
                                           FixedStepCase{2.0, 1.0 / 60, 60, 100},                         // fast forward
                                           FixedStepCase{1.0, 1.0 / 30, 90, 150},                         // a slower machine
                                           FixedStepCase{1.0, 1.0, 1, Engine::kMaxFixedStepsPerFrame}));  // a stall

TEST_F(FrameOrderTest, FrameTimeIsRealTimeTimesTimeScale) {
    open([](Scene&) {});
    engine.setTimeScale(0.5);
    engine.frame(0.25);
    EXPECT_DOUBLE_EQ(engine.deltaTime(), 0.125);
    EXPECT_DOUBLE_EQ(engine.unscaledDeltaTime(), 0.25);
    EXPECT_EQ(engine.frameCount(), 1);
}

TEST_F(FrameOrderTest, NonsenseTimeIsTakenAsNoTime) {
    open([](Scene&) {});
    engine.setTimeScale(-3);
    EXPECT_EQ(engine.timeScale(), 0);
    engine.setTimeScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(engine.timeScale(), 0);
    // Back to a normal scale, so that the zero times below come from the rejected frame lengths
    // and not from a stopped clock.
    engine.setTimeScale(1);
    engine.frame(-1);
    // NaN compares false with everything, so a plain test for a negative length would let it
    // through and spoil the running totals.
    engine.frame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(engine.time(), 0);
    EXPECT_EQ(engine.realtime(), 0);
}

}  // namespace
}  // namespace dw::engine::test

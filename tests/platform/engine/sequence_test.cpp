// Timed sequences: when they run, what they wait for, and what ends them.
#include <memory>

#include "EngineHarness.h"

namespace dw::engine::test {
namespace {

// Sequences are coroutines started on a Recorder. They note the frame number at their steps, and a
// local EndNote notes when the coroutine goes away, finished or dropped. The tests start one, run
// frames of 1/64 s and compare the log, which checks both when a step ran and when the sequence
// ended. A start runs the body up to its first wait; later steps come after a frame's updates.
class SequenceTest : public EngineTest {
protected:
    // Runs no frame, so the frame count is still 0 when a test starts its first sequence.
    Recorder& openWithOne(const std::string& name = "Owner") {
        Recorder* owner = nullptr;
        open([&](Scene& s) { owner = &recorded(s, name); });
        log.only({"step", "ended"});
        log.take();
        return *owner;
    }
};

/// Notes "ended" when the sequence holding it is finished or dropped.
struct EndNote {
    Recorder* who;
    // Runs while the coroutine is being destroyed, so the sequence has to go before its Recorder
    // does.
    ~EndNote() { who->note("ended"); }
};

// Notes a step and then waits, count times, so the last line follows the last wait: two next-frame
// waits started at frame 0 give step1 at 0, step2 at 1 and done at 2. Parameters are taken by
// value because the body uses them after the call has returned.
Sequence steps(Recorder* who, WaitRequest kind, int count) {
    EndNote end{who};
    for (int i = 1; i <= count; ++i) {
        who->note("step" + std::to_string(i) + " at frame " + std::to_string(who->engine().frameCount()));
        if (std::holds_alternative<wait::NextFrame>(kind)) co_await waitNextFrame();
        else if (auto* game = std::get_if<wait::GameSeconds>(&kind)) co_await waitSeconds(game->seconds);
        else if (auto* real = std::get_if<wait::RealSeconds>(&kind)) co_await waitRealSeconds(real->seconds);
    }
    who->note("step done at frame " + std::to_string(who->engine().frameCount()));
}

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenOncePerFrameAfterTheUpdates) {
    Recorder& owner = openWithOne();
    log.only({"step", "ended", "update"});
    owner.startSequence(steps(&owner, wait::NextFrame{}, 2));
    EXPECT_EQ(log.take(), (Lines{"Owner.step1 at frame 0"}));
    frames(3);
    EXPECT_EQ(log.take(), (Lines{"Owner.update", "Owner.step2 at frame 1", "Owner.update", "Owner.step done at frame 2",
                                 "Owner.ended", "Owner.update"}));
}

TEST_F(SequenceTest, StartedDuringAnUpdateItResumesNoEarlierThanTheNextFrame) {
    Recorder& owner = openWithOne();
    log.only({"step", "ended", "update"});
    frames(1);
    owner.then("update", [&] {
        // Sequences resume after the updates, so this one, started in frame 2's update, already
        // exists when frame 2 gets to them. It must be passed over until frame 3.
        if (engine.frameCount() == 2) owner.startSequence(steps(&owner, wait::NextFrame{}, 1));
    });
    log.take();
    frames(2);
    EXPECT_EQ(log.take(), (Lines{"Owner.update", "Owner.step1 at frame 2", "Owner.update", "Owner.step done at frame 3",
                                 "Owner.ended"}));
}

TEST_F(SequenceTest, GameSecondsStandStillAtTimeScaleZeroWhileRealSecondsGoOn) {
    Recorder& owner = openWithOne();
    owner.startSequence(steps(&owner, wait::GameSeconds{0.25}, 1));  // 16 frames of 1/64 s
    owner.startSequence(steps(&owner, wait::RealSeconds{0.25}, 1));
    log.take();
    engine.setTimeScale(0);
    // 15 frames are about 0.234 s, just short of 0.25; the 16th reaches it. Fractions of 1/64 add
    // up exactly in binary, so the frame can be named.
    frames(15);
    EXPECT_TRUE(log.lines().empty());
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Owner.step done at frame 16", "Owner.ended"}));
    frames(100);
    EXPECT_TRUE(log.lines().empty()) << "game time is stopped";
    engine.setTimeScale(0.5);
    // At half speed a frame adds 1/128 s of game time, so 0.25 s takes 32 frames. The stopped
    // stretch ended at frame 116 and counted for nothing, which gives frame 148.
    frames(31);
    EXPECT_TRUE(log.lines().empty());
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Owner.step done at frame 148", "Owner.ended"}));
}

TEST_F(SequenceTest, AZeroWaitStillWaitsForTheNextFrame) {
    Recorder& owner = openWithOne();
    log.only({"step"});
    frames(1);
    owner.then("update", [&] {
        if (engine.frameCount() == 2) {
            // A wait of zero is over as soon as it is asked for, yet it may not resume in the same
            // frame; otherwise a loop of zero waits could keep the frame from ending.
            owner.startSequence(steps(&owner, wait::GameSeconds{0}, 1));
            owner.startSequence(steps(&owner, wait::RealSeconds{0}, 1));
        }
    });
    frames(2);
    EXPECT_EQ(log.take(), (Lines{"Owner.step1 at frame 2", "Owner.step1 at frame 2", "Owner.step done at frame 3",
                                 "Owner.step done at frame 3"}));
}

// The flag is read through a pointer to the test's own variable, which must live as long as the
// sequence waits.
Sequence untilFlag(Recorder* who, const bool* flag) {
    co_await waitUntil([flag] { return *flag; });
    who->note("step flag seen at frame " + std::to_string(who->engine().frameCount()));
}

TEST_F(SequenceTest, WaitUntilIsCheckedOncePerFrame) {
    Recorder& owner = openWithOne();
    log.only({"step"});
    bool flag = false;
    owner.startSequence(untilFlag(&owner, &flag));
    frames(5);
    EXPECT_TRUE(log.lines().empty());
    flag = true;
    frames(2);
    EXPECT_EQ(log.take(), (Lines{"Owner.step flag seen at frame 6"}));
}

// Holds its own share of the operation, since the coroutine needs it after the starting call has
// returned.
Sequence untilDone(Recorder* who, std::shared_ptr<AsyncOperation> op) {
    co_await waitFor(std::move(op));
    who->note("step job done");
}

TEST_F(SequenceTest, WaitForEndsWithTheJob) {
    Recorder& owner = openWithOne();
    log.only({"step"});
    auto job = std::make_shared<AsyncOperation>();
    owner.startSequence(untilDone(&owner, job));
    frames(3);
    EXPECT_TRUE(log.lines().empty());
    job->complete();
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Owner.step job done"}));
}

struct EndCase {
    const char* what;
    std::function<void(Scene&, Object&)> end;
};

class SequenceEnd : public SequenceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEnd, EndsWithItsOwnerAndNeverResumes) {
    engine.registerScene("Other", 1, [](Scene&) {});
    Recorder& owner = openWithOne();
    Recorder* child = nullptr;
    {
        Object& childObject = scene().createObject("Child", &owner.object());
        child = &childObject.addComponent<Recorder>(log, "Child");
        // Child is made after the scene was built, so it is woken by hand before a sequence starts
        // on it.
        scene().wakeNewObjects();
    }
    // One second is 64 frames, so the owner is still in its first wait when the end comes.
    owner.startSequence(steps(&owner, wait::GameSeconds{1}, 2));
    child->startSequence(steps(child, wait::NextFrame{}, 100));
    frames(4);
    log.take();
    log.only({"ended"});

    GetParam().end(scene(), owner.object());
    // A scene change waits for the end of a frame, so one is run before looking. Ending the
    // owner's sequence this way ends the child's as well.
    frames(1);
    Lines ended = log.take();
    EXPECT_EQ(ended, (Lines{"Owner.ended", "Child.ended"})) << GetParam().what;
    // Long enough for the owner's one-second wait to run out, had the sequence been kept.
    frames(100);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SequenceEnd,
    ::testing::Values(EndCase{"deactivated", [](Scene&, Object& o) { o.setActive(false); }},
                      EndCase{"destroyed", [](Scene& s, Object& o) { s.destroy(o); }},
                      EndCase{"scene changed", [](Scene& s, Object&) { s.engine().loadScene("Other"); }}));

struct Before {
    const char* what;
    std::function<void(Recorder& owner, Recorder& other)> run;
};

class SequenceOnHiding : public SequenceTest, public ::testing::WithParamInterface<Before> {};

// Whatever sequences the object's components ran and ended before, hiding it ends the one
// running at once, before any later frame could.
TEST_P(SequenceOnHiding, EndsAtOnceWhenItsObjectIsHidden) {
    Recorder& owner = openWithOne();
    Recorder& other = owner.object().addComponent<Recorder>(log, "Other");
    GetParam().run(owner, other);
    frames(3);
    owner.startSequence(steps(&owner, wait::NextFrame{}, 10));
    frames(1);
    log.take();
    log.only({"ended"});
    owner.object().setActive(false);
    // No frame has run since the hiding, so the end was noted inside setActive() itself.
    EXPECT_EQ(log.take(), (Lines{"Owner.ended"})) << GetParam().what;
    frames(20);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SequenceOnHiding,
    ::testing::Values(Before{"the first", [](Recorder&, Recorder&) {}},
                      Before{"after one that finished", [](Recorder&, Recorder& other) { other.startSequence(steps(&other, wait::NextFrame{}, 1)); }},
                      Before{"after one that was stopped",
                             [](Recorder&, Recorder& other) {
                                 other.startSequence(steps(&other, wait::NextFrame{}, 10));
                                 other.stopAllSequences();
                             }},
                      Before{"after one that ended with a hiding", [](Recorder& owner, Recorder&) {
                                 owner.startSequence(steps(&owner, wait::NextFrame{}, 10));
                                 owner.object().setActive(false);
                                 // Shown again so that the sequence started next can run; on a
                                 // hidden object it would be dropped at its first wait.
                                 owner.object().setActive(true);
                             }}));

TEST_F(SequenceTest, ReactivatingTheObjectDoesNotBringTheSequenceBack) {
    Recorder& owner = openWithOne();
    owner.startSequence(steps(&owner, wait::NextFrame{}, 10));
    log.take();
    owner.object().setActive(false);
    owner.object().setActive(true);
    frames(5);
    EXPECT_EQ(log.take(), (Lines{"Owner.ended"}));
}

TEST_F(SequenceTest, StopAllSequencesEndsOnlyThatComponentsOwn) {
    Recorder& owner = openWithOne();
    Recorder& other = owner.object().addComponent<Recorder>(log, "Other");
    owner.startSequence(steps(&owner, wait::NextFrame{}, 10));
    other.startSequence(steps(&other, wait::NextFrame{}, 2));
    log.take();
    // Both Recorders sit on one object, which tells stopping by component apart from hiding, where
    // the whole object's sequences end.
    owner.stopAllSequences();
    frames(3);
    EXPECT_EQ(log.take(), (Lines{"Owner.ended", "Other.step2 at frame 1", "Other.step done at frame 2", "Other.ended"}));
}

TEST_F(SequenceTest, ASequenceOnAnInactiveObjectIsDropped) {
    Recorder& owner = openWithOne();
    owner.object().setActive(false);
    log.take();
    // The start still runs the body to its first wait, so step1 is noted, and the sequence is
    // dropped there.
    owner.startSequence(steps(&owner, wait::NextFrame{}, 3));
    frames(3);
    EXPECT_EQ(log.take(), (Lines{"Owner.step1 at frame 0", "Owner.ended"}));
}

TEST_F(SequenceTest, ASequenceStartedWhileTheSceneIsBuiltEndsIfTheObjectStartsHidden) {
    // Set before the scene opens because step1 is noted during the build; openWithOne() would
    // clear that line.
    log.only({"step", "ended"});
    open([&](Scene& s) {
        Recorder& owner = recorded(s, "Owner");
        owner.startSequence(steps(&owner, wait::NextFrame{}, 5));
        owner.object().setActive(false);
    });
    frames(3);
    EXPECT_EQ(log.take(), (Lines{"Owner.step1 at frame 0", "Owner.ended"}));
}

Sequence hideSelfThenWait(Recorder* who) {
    EndNote end{who};
    co_await waitNextFrame();
    // The body is running at this point and cannot be destroyed from under itself, so it goes on
    // to its next wait and is dropped there.
    who->object().setActive(false);
    who->note("step went on after hiding");
    co_await waitNextFrame();
    who->note("step never");
}

Sequence destroySelfThenWait(Recorder* who) {
    EndNote end{who};
    co_await waitNextFrame();
    // The Recorder must outlast this step: EndNote still notes through it when the sequence is
    // dropped.
    who->scene().destroy(who->object());
    co_await waitNextFrame();
    who->note("step never");
}

Sequence loadThenWait(Recorder* who) {
    EndNote end{who};
    co_await waitNextFrame();
    who->engine().loadScene("Other");
    // Even a wait of zero lasts until the next frame, and the scene is replaced at the end of this
    // one.
    co_await waitRealSeconds(0);
    who->note("step never");
}

Sequence quitThenWait(Recorder* who) {
    EndNote end{who};
    co_await waitNextFrame();
    who->engine().quit();
    who->note("step went on after quitting");
    co_await waitNextFrame();
    who->note("step never");
}

TEST_F(SequenceTest, ASequenceThatHidesItsOwnObjectFinishesItsStepAndEnds) {
    Recorder& owner = openWithOne();
    log.only({"step", "ended", "update"});
    owner.startSequence(hideSelfThenWait(&owner));
    frames(3);
    // One update line for three frames: frame 1 updates, then the sequence hides the object, and a
    // hidden object gets no updates.
    EXPECT_EQ(log.take(), (Lines{"Owner.update", "Owner.step went on after hiding", "Owner.ended"}));
}

TEST_F(SequenceTest, ASequenceThatDestroysItsOwnObjectEndsWithIt) {
    Recorder& owner = openWithOne();
    log.only({"step", "ended", "update"});
    owner.startSequence(destroySelfThenWait(&owner));
    frames(3);
    EXPECT_EQ(log.take(), (Lines{"Owner.update", "Owner.ended"}));
}

TEST_F(SequenceTest, ASequenceThatLoadsAnotherSceneEndsWithTheScene) {
    engine.registerScene("Other", 1, [](Scene&) {});
    Recorder& owner = openWithOne();
    log.only({"step", "ended", "update"});
    owner.startSequence(loadThenWait(&owner));
    frames(3);
    EXPECT_EQ(log.take(), (Lines{"Owner.update", "Owner.ended"}));
    EXPECT_EQ(scene().name(), "Other");
}

TEST_F(SequenceTest, ASequenceThatQuitsTheGameFinishesItsStepAndTheSceneCloses) {
    Recorder& owner = openWithOne();
    log.only({"step", "ended", "quit", "disable", "destroy"});
    owner.startSequence(quitThenWait(&owner));
    frames(3);
    // Quitting is carried out at the end of the frame. The quit hook runs while the sequence is
    // still held; the sequence then ends before disable and destroy.
    EXPECT_EQ(log.take(),
              (Lines{"Owner.step went on after quitting", "Owner.quit", "Owner.ended", "Owner.disable", "Owner.destroy"}));
    EXPECT_TRUE(engine.hasQuit());
    EXPECT_EQ(engine.currentScene(), nullptr);
}

Sequence startsAnother(Recorder* who) {
    co_await waitNextFrame();
    // The inner sequence runs to its first wait inside this call, so its step1 comes before the
    // outer's last line. Its next step is left for frame 2, although sequences are being resumed
    // right now.
    who->startSequence(steps(who, wait::NextFrame{}, 2));
    who->note("step outer done");
}

TEST_F(SequenceTest, ASequenceStartedFromASequenceRunsFromTheNextFrame) {
    Recorder& owner = openWithOne();
    log.only({"step"});
    owner.startSequence(startsAnother(&owner));
    frames(3);
    EXPECT_EQ(log.take(), (Lines{"Owner.step1 at frame 1", "Owner.step outer done", "Owner.step2 at frame 2",
                                 "Owner.step done at frame 3"}));
}

}  // namespace
}  // namespace dw::engine::test

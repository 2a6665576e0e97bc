// The first-run guidance: three steps shown one after the other, the first with the game
// stopped, each saved as it ends, so a restart resumes at the saved step.
#include "board/Tutorial.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

TEST(Tutorial, AFreshInstallationShowsStepOneWithTheGameStopped) {
    Harness h(Harness::newPlayer());
    h.run(R"(expect Tutorial.tutorial 1
expect Tutorial.step1 true
expect Tutorial.step2 false
expect Tutorial.step3 false
expect timescale 0)");
}

TEST(Tutorial, EndingStepOneLetsTheGameRunAndARestartShowsStepTwoWithoutStoppingIt) {
    Harness h(Harness::newPlayer());
    h.run("call GDPR.NoButtonPressed");
    // Step 1's button, as the player presses it.
    auto* next = h.scene().find("TutorialStep1Next")->getComponent<engine::Button>();
    ASSERT_TRUE(next->press());
    h.run(R"(expect Tutorial.step1 false
expect Tutorial.step2 true
expect store:Tutorial 2
expect timescale 1)");
    h.restart();
    h.run(R"(expect Tutorial.step1 false
expect Tutorial.step2 true
expect timescale 1)");
}

TEST(Tutorial, TheStepsEndInTurnAndAFinishedTutorialNeverShowsAgain) {
    Harness h(Harness::newPlayer());
    h.run(R"(call Tutorial.Step1end
expect timescale 0
call Tutorial.Step2end
expect store:Tutorial 3
expect Tutorial.step2 false
expect Tutorial.step3 true)");
    h.restart();
    h.run(R"(expect Tutorial.step3 true
call Tutorial.Step3end
expect store:Tutorial 4
expect Tutorial.step3 false)");
    h.restart();
    h.run(R"(expect Tutorial.step1 false
expect Tutorial.step2 false
expect Tutorial.step3 false
expect timescale 1)");
}

TEST(Tutorial, AStepThatHasEndedEndsNoMore) {
    Harness h(Harness::newPlayer());
    h.run(R"(call Tutorial.StartPlaying
call Tutorial.Step2end
call Tutorial.Step1end
call Tutorial.StartPlaying
expect Tutorial.tutorial 3
expect Tutorial.step2 false
expect Tutorial.step3 true
expect store:Tutorial 3)");
}

TEST(Tutorial, AnUnknownStageShowsNothing) {
    Harness h(Harness::newPlayer());
    h.run("set store:Tutorial 9");
    h.restart();
    h.run(R"(expect Tutorial.step1 false
expect Tutorial.step2 false
expect Tutorial.step3 false)");
}

}  // namespace
}  // namespace dw::test

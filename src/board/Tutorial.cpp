#include "board/Tutorial.h"

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

void Tutorial::awake() { gameState(engine()).Tutorial.tutorial = keys::Tutorial.read(engine().guardedPrefs()); }

// Runs after the campaign's start, which sets the time scale to 1: step 1 stops it again.
void Tutorial::start() {
    switch (gameState(engine()).Tutorial.tutorial) {
        case 1:
            StepsOff();
            setShown(step1, true);
            engine().setTimeScale(0);
            break;
        case 2:
            StepsOff();
            setShown(step2, true);
            break;
        case 3:
            StepsOff();
            setShown(step3, true);
            break;
        case kFinished: StepsOff(); break;
        default: break;
    }
}

void Tutorial::StepsOff() {
    setShown(step1, false);
    setShown(step2, false);
    setShown(step3, false);
}

// Stages only go forwards: a step that has already ended ends no more.
void Tutorial::Step1end() {
    if (gameState(engine()).Tutorial.tutorial > 1) return;
    gameState(engine()).Tutorial.tutorial = 2;
    SaveTutorial();
    setShown(step1, false);
    setShown(step2, true);
}

void Tutorial::Step2end() {
    if (gameState(engine()).Tutorial.tutorial > 2) return;
    gameState(engine()).Tutorial.tutorial = 3;
    StepsOff();
    SaveTutorial();
    setShown(step3, true);
}

void Tutorial::Step3end() {
    if (gameState(engine()).Tutorial.tutorial > 3) return;
    gameState(engine()).Tutorial.tutorial = kFinished;
    StepsOff();
    SaveTutorial();
}

void Tutorial::SaveTutorial() { keys::Tutorial.write(engine().guardedPrefs(), gameState(engine()).Tutorial.tutorial); }

void Tutorial::StartPlaying() {
    if (gameState(engine()).Tutorial.tutorial > 1) return;
    Step1end();
    engine().setTimeScale(1);
}

void Tutorial::reflect(engine::Reflection& r) {
    r.field("tutorial", &gameState(engine()).Tutorial.tutorial);
    r.field("step1", &step1);
    r.field("step2", &step2);
    r.field("step3", &step3);
    r.operation("StepsOff", [this] { StepsOff(); });
    r.operation("Step1end", [this] { Step1end(); });
    r.operation("Step2end", [this] { Step2end(); });
    r.operation("Step3end", [this] { Step3end(); });
    r.operation("SaveTutorial", [this] { SaveTutorial(); });
    r.operation("StartPlaying", [this] { StartPlaying(); });
}

}  // namespace dw

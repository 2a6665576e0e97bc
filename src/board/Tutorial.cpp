// The first-run guidance: when each step shows, what ending it does, and the first level's
// wait for the first die.
#include "board/Tutorial.h"

#include <map>

#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "core/SaveKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}
bool shown(const engine::Object* object) { return object && object->activeSelf(); }
}  // namespace

std::int32_t& Tutorial::stage() { return gameState(engine()).Tutorial.tutorial; }
std::int32_t Tutorial::stage() const { return gameState(engine()).Tutorial.tutorial; }

void Tutorial::awake() { stage() = keys::Tutorial.read(engine().guardedPrefs()); }

// Runs after the campaign's start, which sets the time scale to 1: step 1 stops it again.
// Steps 2 and 3 wait for their lessons (update).
void Tutorial::start() {
    if (stage() < 1 || stage() > kFinished) return;
    StepsOff();
    if (stage() == 1) Show(step1);
}

// A step shows only over a running game with nothing else open, and not in the middle of a
// drag, so it never lands on top of another pop-up or takes a die out of the player's hand.
void Tutorial::update() {
    const std::int32_t due = stage();
    engine::Object* step = due == 2 ? step2 : due == 3 ? step3
                                                       : nullptr;
    if (!step || shown(step)) return;
    if (engine().timeScale() == 0 || (board && board->carryingItem)) return;
    // Both only look; the lesson, seldom at hand, is asked first and spares the pop-up search.
    if (LessonAtHand(due) && !engine::topPopUp(scene())) Show(step);
}

bool Tutorial::StepWaiting() const {
    for (const engine::Object* step : {step1, step2, step3})
        if (shown(step)) return true;
    const std::int32_t due = stage();
    return (due == 2 || due == 3) && LessonAtHand(due);
}

bool Tutorial::LessonAtHand(std::int32_t step) const {
    if (step == 2) return MergeAtHand();
    if (step == 3) return upgradeAffordable && upgradeAffordable();
    return false;
}

bool Tutorial::MergeAtHand() const { return EqualPair().first != nullptr; }

std::pair<Slot*, Slot*> Tutorial::EqualPair() const {
    if (!board) return {};
    std::map<int, Slot*> firstOfLevel;
    for (Slot* slot : board->slots) {
        if (!slot->currentItem || slot->currentItem->id >= board->maxItem) continue;
        auto [first, isNew] = firstOfLevel.emplace(slot->currentItem->id, slot);
        if (!isNew) return {first->second, slot};
    }
    return {};
}

// The pointers stand just above the two dice, so the player sees which to drag onto which.
void Tutorial::PointAtEqualPair() {
    const engine::Camera* camera = scene().mainCamera();
    auto [from, to] = EqualPair();
    if (!camera || !from) return;
    const float halfCell = cellSize * camera->pixelsPerUnit() / 2;
    std::array<Slot*, 2> cells{from, to};
    for (size_t i = 0; i < cells.size(); ++i) {
        engine::Widget* pointer = mergePointers[i];
        if (!pointer) continue;
        engine::Vec2 centre = camera->worldToScreen(cells[i]->object().position());
        pointer->rect.x = centre.x - pointer->rect.w / 2;
        pointer->rect.y = centre.y - halfCell - pointer->rect.h + 8;
    }
}
bool Tutorial::WaitsForFirstDie() const {
    if (stage() >= kFinished || gameState(engine()).LevelManager.currentLevel != 1 || !board) return false;
    for (const Slot* slot : board->slots)
        if (slot->currentItem) return false;
    return true;
}

void Tutorial::Show(engine::Object* step) {
    if (!step) return;
    if (step == step2) PointAtEqualPair();
    setShown(step, true);
    engine().setTimeScale(0);
}

void Tutorial::StepsOff() {
    setShown(step1, false);
    setShown(step2, false);
    setShown(step3, false);
}

// Stages only go forwards: a step that has already ended ends no more.
void Tutorial::Step1end() {
    if (stage() > 1) return;
    stage() = 2;
    SaveTutorial();
    setShown(step1, false);
}

void Tutorial::Step2end() {
    if (stage() > 2) return;
    EndStep(3);
}

void Tutorial::Step3end() {
    if (stage() > 3) return;
    EndStep(kFinished);
}

void Tutorial::EndStep(std::int32_t next) {
    stage() = next;
    StepsOff();
    SaveTutorial();
    engine().setTimeScale(1);
}

void Tutorial::SaveTutorial() { keys::Tutorial.write(engine().guardedPrefs(), stage()); }

void Tutorial::StartPlaying() {
    if (stage() > 1) return;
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

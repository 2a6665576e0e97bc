/*
 * Copies the six mission counters between the shared game state and the guarded store. The load,
 * save and reset functions are static and work on the state and store they are given; the
 * component's handlers and reflected operations pass in the engine's own. Awake loads the
 * counters, and the later handlers save all six together.
 */
#include "missions/MissionController.h"

#include <array>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
// Lets the loops treat six separate fields as one indexed list. The order matters: position 0 must
// be mission 1's counter, because numberOf turns the position into the stored number.
std::array<GuardedInt*, 6> counters(MissionControllerState& m) {
    return {&m.currentValue1, &m.currentValue2, &m.currentValue3, &m.currentValue4, &m.currentValue5, &m.currentValue6};
}
// With a family starting at 1, index 0 gives mission 1 and index 5 gives mission 6.
int numberOf(size_t index) { return static_cast<int>(index) + keys::MissionProgressValue.first; }
}  // namespace

void MissionController::LoadProgress(MissionControllerState& progress, store::GuardedPrefs& store) {
    auto all = counters(progress);
    for (size_t i = 0; i < all.size(); ++i) *all[i] = keys::MissionProgressValue.read(store, numberOf(i));
}

void MissionController::SaveProgress(MissionControllerState& progress, store::GuardedPrefs& store) {
    auto all = counters(progress);
    for (size_t i = 0; i < all.size(); ++i) keys::MissionProgressValue.write(store, numberOf(i), *all[i]);
}

void MissionController::NullAllProgress(MissionControllerState& progress, store::GuardedPrefs& store) {
    for (GuardedInt* counter : counters(progress)) *counter = 0;
    // Saved at once, so the old counts can't come back with the next load.
    SaveProgress(progress, store);
}

void MissionController::awake() { LoadProgress(gameState(engine()).MissionController, engine().guardedPrefs()); }

void MissionController::onApplicationPause(bool) { SaveProgress(gameState(engine()).MissionController, engine().guardedPrefs()); }

void MissionController::onApplicationQuit() { SaveProgress(gameState(engine()).MissionController, engine().guardedPrefs()); }

// Counters 3 and 4 are not saved where they grow; leaving the scene must not lose them.
void MissionController::onDestroy() { SaveProgress(gameState(engine()).MissionController, engine().guardedPrefs()); }

void MissionController::reflect(engine::Reflection& r) {
    r.operation("LoadProgress", [this] { LoadProgress(gameState(engine()).MissionController, engine().guardedPrefs()); });
    r.operation("SaveProgress", [this] { SaveProgress(gameState(engine()).MissionController, engine().guardedPrefs()); });
    r.operation("NullAllProgress", [this] { NullAllProgress(gameState(engine()).MissionController, engine().guardedPrefs()); });
}

}  // namespace dw

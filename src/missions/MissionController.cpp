/*
 * Moves the six shared mission counters between memory and the sealed store. They are loaded on
 * awake, written back on pause, quit and destruction, and can be zeroed together.
 */
#include "missions/MissionController.h"

#include <array>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
// The order matters: position i is stored under number i + 1, so swapping two entries would swap
// their saved progress.
std::array<GuardedInt*, 6> counters() {
    using M = MissionControllerState;
    return {&M::currentValue1, &M::currentValue2, &M::currentValue3, &M::currentValue4, &M::currentValue5, &M::currentValue6};
}
// Index 0 gives 1, hence the key MissionProgressValue1; index 5 gives 6.
int numberOf(size_t index) { return static_cast<int>(index) + keys::MissionProgressValue.first; }
}  // namespace

void MissionController::LoadProgress(store::GuardedPrefs& store) {
    auto all = counters();
    for (size_t i = 0; i < all.size(); ++i) *all[i] = keys::MissionProgressValue.read(store, numberOf(i));
}

void MissionController::SaveProgress(store::GuardedPrefs& store) {
    auto all = counters();
    for (size_t i = 0; i < all.size(); ++i) keys::MissionProgressValue.write(store, numberOf(i), *all[i]);
}

// Saves the zeros at once, so a later load cannot bring the old counts back.
void MissionController::NullAllProgress(store::GuardedPrefs& store) {
    for (GuardedInt* counter : counters()) *counter = 0;
    SaveProgress(store);
}

void MissionController::awake() { LoadProgress(engine().guardedPrefs()); }

// The flag is ignored, so resuming saves as well as pausing.
void MissionController::onApplicationPause(bool) { SaveProgress(engine().guardedPrefs()); }

void MissionController::onApplicationQuit() { SaveProgress(engine().guardedPrefs()); }

// Counters 3 and 4 are not saved where they grow; leaving the scene must not lose them.
void MissionController::onDestroy() { SaveProgress(engine().guardedPrefs()); }

void MissionController::reflect(engine::Reflection& r) {
    r.operation("LoadProgress", [this] { LoadProgress(engine().guardedPrefs()); });
    r.operation("SaveProgress", [this] { SaveProgress(engine().guardedPrefs()); });
    r.operation("NullAllProgress", [this] { NullAllProgress(engine().guardedPrefs()); });
}

}  // namespace dw

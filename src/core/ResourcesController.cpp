/*
 * Moves the gold and gem balances between the guarded store, the shared game state and the
 * on-screen counters. Start loads them and then begins a repeating refresh; the pause, quit and
 * destroy handlers write them back once that load has happened. An income claim changes the shared
 * state first, then shows and saves it in the same call, so other code that reads the state sees
 * the new balance at once.
 */
#include "core/ResourcesController.h"

#include <string>

#include "core/IncomeOffline.h"
#include "core/SaveKeys.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "platform/store/Saturating.h"

namespace dw {

namespace {
// Counters are optional: a text left unbound is skipped.
void show(engine::Text* text, std::int32_t value) {
    if (text) text->text = std::to_string(value);
}
}  // namespace

void ResourcesController::Load() {
    auto& store = engine().guardedPrefs();
    gameState(engine()).ResourcesController.gold = keys::Gold.read(store);
    gameState(engine()).ResourcesController.gem = keys::Gem.read(store);
    loaded_ = true;
}

// Writes whatever the shared state holds, without checking loaded_, so a direct call belongs after
// Load; the automatic saves go through saveIfLoaded instead.
void ResourcesController::Save() {
    auto& store = engine().guardedPrefs();
    keys::Gold.write(store, gameState(engine()).ResourcesController.gold);
    keys::Gem.write(store, gameState(engine()).ResourcesController.gem);
}

void ResourcesController::RefreshResources() {
    show(goldText, gameState(engine()).ResourcesController.gold);
    show(gemText, gameState(engine()).ResourcesController.gem);
    show(gemUpgradeText, gameState(engine()).ResourcesController.gem);
    show(goldShopText, gameState(engine()).ResourcesController.gold);
    show(gemShopText, gameState(engine()).ResourcesController.gem);
    // The counters show a negative balance once before it is repaired.
    if (gameState(engine()).ResourcesController.gold < 0) gameState(engine()).ResourcesController.gold = 0;
    if (gameState(engine()).ResourcesController.gem < 0) gameState(engine()).ResourcesController.gem = 0;
}

void ResourcesController::ClaimIncome() { PayIncome(1); }

void ResourcesController::ClaimIncomeX3() { PayIncome(3); }

// Each offer pays once: a second press, or a press with the pop-up closed, pays nothing.
bool ResourcesController::PayIncome(std::int32_t multiple) {
    if (!incomeOffline || !incomeOffline->incomeOffered()) {
        if (soundError) soundError->play();
        return false;
    }
    // Example: an offered income of 200 with multiple 3 adds 600 gold and 3 gems.
    gameState(engine()).ResourcesController.gold += store::saturatingMul(multiple, gameState(engine()).IncomeOffline.income);
    gameState(engine()).ResourcesController.gem += multiple;
    RefreshResources();
    Save();
    incomeOffline->closeOffer();
    engine().setTimeScale(1);
    return true;
}

void ResourcesController::RefreshRes() { startSequence(RefreshLoop()); }

engine::Sequence ResourcesController::RefreshLoop() {
    // Refreshing before waiting fills the counters on the first pass instead of two seconds later.
    // The wait counts real time, so the counters keep updating while a pop-up holds the time scale
    // at 0.
    for (;;) {
        RefreshResources();
        co_await engine::waitRealSeconds(2);
    }
}

void ResourcesController::start() {
    // Load comes first, so the loop's first refresh shows the stored balances rather than the
    // initial ones.
    Load();
    RefreshRes();
}

// Automatic saves never write balances this scene has not loaded yet (a pause or quit in
// the frame before the scene's start would otherwise store the initial zeros).
void ResourcesController::saveIfLoaded() {
    if (loaded_) Save();
}

void ResourcesController::onApplicationPause(bool paused) {
    if (paused) saveIfLoaded();
}

void ResourcesController::onApplicationQuit() { saveIfLoaded(); }

void ResourcesController::onDestroy() { saveIfLoaded(); }

void ResourcesController::reflect(engine::Reflection& r) {
    r.field("goldText", &goldText);
    r.field("goldShopText", &goldShopText);
    r.field("gemText", &gemText);
    r.field("gemUpgradeText", &gemUpgradeText);
    r.field("gemShopText", &gemShopText);
    r.field("soundError", &soundError);
    r.operation("Load", [this] { Load(); });
    // Registered under the shared constant because MissionManager sends this message by name after
    // paying gold or gems.
    r.operation(std::string(kSaveMessage), [this] { Save(); });
    r.operation("RefreshResources", [this] { RefreshResources(); });
    r.operation("RefreshRes", [this] { RefreshRes(); });
    r.operation("ClaimIncome", [this] { ClaimIncome(); });
    r.operation("ClaimIncomeX3", [this] { ClaimIncomeX3(); });
}

}  // namespace dw

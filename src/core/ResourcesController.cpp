#include "core/ResourcesController.h"

#include <string>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
void show(engine::Text* text, std::int32_t value) {
    if (text) text->text = std::to_string(value);
}
}  // namespace

void ResourcesController::Load() {
    auto& store = engine().guardedPrefs();
    gold = keys::Gold.read(store);
    gem = keys::Gem.read(store);
    loaded_ = true;
}

void ResourcesController::Save() {
    auto& store = engine().guardedPrefs();
    keys::Gold.write(store, gold);
    keys::Gem.write(store, gem);
}

void ResourcesController::RefreshResources() {
    show(goldText, gold);
    show(gemText, gem);
    show(gemUpgradeText, gem);
    show(goldShopText, gold);
    show(gemShopText, gem);
    // The counters show a negative balance once before it is repaired.
    if (gold < 0) gold = 0;
    if (gem < 0) gem = 0;
}

void ResourcesController::RefreshRes() { startSequence(RefreshLoop()); }

engine::Sequence ResourcesController::RefreshLoop() {
    for (;;) {
        RefreshResources();
        co_await engine::waitRealSeconds(2);
    }
}

void ResourcesController::start() {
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
    r.operation("Load", [this] { Load(); });
    r.operation("Save", [this] { Save(); });
    r.operation("RefreshResources", [this] { RefreshResources(); });
    r.operation("RefreshRes", [this] { RefreshRes(); });
}

}  // namespace dw

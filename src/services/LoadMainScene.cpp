#include "services/LoadMainScene.h"

#include "core/ChestGrant.h"
#include "platform/engine/Engine.h"

namespace dw {

void LoadMainScene::LoadYourAsyncScene() { startSequence(Loading()); }

// At the start of a run, a chest granted before the game was quit mid-opening is opened
// first (its rest only); later passes go to the main scene.
engine::Sequence LoadMainScene::Loading() {
    auto& levels = gameState(engine()).LevelManager;
    const std::int32_t chest = levels.keptChestLooked ? 0 : pendingChest(engine());
    levels.keptChestLooked = true;
    if (chest != 0) levels.chest = chest;
    auto load = engine().loadSceneAsync(chest != 0 ? "Chests" : "MainScene");
    while (!load->isDone()) co_await engine::waitNextFrame();
}

void LoadMainScene::reflect(engine::Reflection& r) {
    r.operation("LoadYourAsyncScene", [this] { LoadYourAsyncScene(); });
}

}  // namespace dw

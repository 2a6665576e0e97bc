/*
 * Runs the scene load as a sequence that checks it once a frame, so frames go on meanwhile.
 */
#include "services/LoadMainScene.h"

#include "platform/engine/Engine.h"

namespace dw {

void LoadMainScene::LoadYourAsyncScene() { startSequence(Loading()); }

engine::Sequence LoadMainScene::Loading() {
    auto load = engine().loadSceneAsync("MainScene");
    while (!load->isDone()) co_await engine::waitNextFrame();
}

void LoadMainScene::reflect(engine::Reflection& r) {
    r.operation("LoadYourAsyncScene", [this] { LoadYourAsyncScene(); });
}

}  // namespace dw

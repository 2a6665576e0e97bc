#include "scenes/Scenes.h"

#include "platform/engine/Camera.h"
#include "scenes/ChestsScene.h"
#include "scenes/FightScenes.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "scenes/ServiceScreens.h"
#include "scenes/SponsorScreen.h"
#include "scenes/Templates.h"
#include "services/LoadMainScene.h"

namespace dw::scenes {

namespace {
void buildLoader(Scene& scene) {
    scene.createObject("Main Camera").addComponent<engine::Camera>();
    makePanel(scene, nullptr, "Splash", {0, 0, 540, 960}, {12, 16, 30, 255});
    makeText(scene, nullptr, "Title", {0, 400, 540, 80}, "dicewall", 56);
    makeText(scene, nullptr, "Loading", {0, 500, 540, 40}, label(scene, "Loading"), 26);
    scene.createObject("Loader").addComponent<LoadMainScene>();
}
}  // namespace

void registerGame(engine::Engine& engine) {
    engine.registerScene("Loader", kLoaderIndex, buildLoader);
    engine.registerScene("MainScene", 1, buildMainScene);
    registerFightScenes(engine);
    registerChestsScene(engine);
    registerBoardTemplates(engine);
    registerVideoTemplates(engine);
    registerServiceScreens(engine);
}

}  // namespace dw::scenes

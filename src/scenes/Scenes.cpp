/*
 * Registers the game's scenes and templates with the engine, each scene as a name, a build index
 * and a builder function. The loader scene carries the component that loads the main scene, and
 * the placeholder scenes offer a button that leads back to the loader.
 */
#include "scenes/Scenes.h"

#include "platform/engine/Camera.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "scenes/SponsorScreen.h"
#include "scenes/Templates.h"
#include "services/BackToLoader.h"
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

/// A scene whose content arrives with its own subsystem; `title` names its label.
engine::SceneBuilder placeholder(std::string title) {
    // The title is captured by value because the builder outlives this call. Its label is looked
    // up when the scene is built, so it follows the language in use at that moment.
    return [title](Scene& scene) {
        scene.createObject("Main Camera").addComponent<engine::Camera>();
        makeText(scene, nullptr, "Title", {0, 420, 540, 80}, label(scene, title), 48);
        Object& exit = scene.createObject("Exit");
        exit.addComponent<BackToLoader>();
        // The button must target `exit`, since that object holds the `BackToLoader` component
        // named in the binding.
        makeButton(scene, nullptr, "ContinueButton", {170, 600, 200, 76}, label(scene, "Continue"), "BackToLoader.Continue", &exit);
    };
}
}  // namespace

void registerGame(engine::Engine& engine) {
    // The loader has to keep index 0, because `BackToLoader` loads scene 0 by number.
    engine.registerScene("Loader", kLoaderIndex, buildLoader);
    engine.registerScene("MainScene", 1, buildMainScene);
    engine.registerScene("Battle", 2, placeholder("Battle"));
    engine.registerScene("Raid", 3, placeholder("Raid"));
    engine.registerScene("Chests", 4, placeholder("Chests"));
    registerBoardTemplates(engine);
    registerVideoTemplates(engine);
}

}  // namespace dw::scenes

#include "Game.h"

#include <iostream>

#include "core/GameState.h"
#include "platform/engine/ClassValues.h"
#include "scenes/Scenes.h"

namespace dw::app {

Game::Game(GameOptions options) : options_(std::move(options)) {
    registerClassValues();
    engine::ClassValues::instance().resetAll();
    openSave();
    chooseLanguage();
    makeEngine();
}

void Game::chooseLanguage() {
    std::string code = options_.language;
    if (code.empty()) code = content::systemLanguage();
    localisation_.setLanguage(code);
}

Game::~Game() { engine_.reset(); }

void Game::openSave() {
    std::ostream& report = options_.report ? *options_.report : std::cerr;
    if (options_.dataDir.empty()) save_ = store::openMemorySave();
    else save_ = store::openSave({options_.dataDir, options_.storeKey}, report);
}

void Game::makeEngine() {
    engine::EngineServices services;
    services.guardedPrefs = save_.guarded.get();
    services.prefs = save_.prefs.get();
    services.saveFrame = save_.frame.get();
    services.audio = options_.audio;
    services.tables = &tables_;
    services.localisation = &localisation_;
    engine_ = options_.seed ? std::make_unique<engine::Engine>(services, *options_.seed)
                            : std::make_unique<engine::Engine>(services);
    scenes::registerGame(*engine_);
}

void Game::start() { engine_->openFirstScene(scenes::kLoaderIndex); }

void Game::frame(double realSeconds) { engine_->frame(realSeconds); }

bool Game::runUntilScene(std::string_view name, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (scene() && scene()->name() == name) return true;
        frame();
    }
    return scene() && scene()->name() == name;
}

void Game::quit() { engine_->quit(); }

void Game::restart() {
    quit();
    engine_.reset();
    // A new process: in-memory saves carry over as the phone's storage would; file saves reopen.
    if (!options_.dataDir.empty()) {
        save_ = {};
        openSave();
    }
    engine::ClassValues::instance().resetAll();
    makeEngine();
    start();
}

}  // namespace dw::app

#pragma once
// A game on an in-memory save, run into the main scene, for the benchmarks.
#include <memory>

#include "Game.h"

namespace dw::bench {

inline std::unique_ptr<app::Game> gameInMainScene() {
    app::GameOptions options;
    options.seed = 1;
    options.language = "en";
    auto game = std::make_unique<app::Game>(options);
    game->start();
    game->runUntilScene("MainScene");
    game->frame();
    return game;
}

}  // namespace dw::bench

#pragma once
// A game on an in-memory save, run into the main scene with its tutorial finished (the
// tutorial's first step stops the game's time), and the premises the game benches check
// before they report.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Game.h"
#include "board/Tutorial.h"
#include "core/SaveKeys.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace dw::bench {

inline std::unique_ptr<app::Game> gameInMainScene() {
    app::GameOptions options;
    options.seed = 1;
    options.language = "en";
    auto game = std::make_unique<app::Game>(options);
    keys::Tutorial.write(game->store(), Tutorial::kFinished);  // read as the main scene wakes
    game->start();
    game->runUntilScene("MainScene");
    game->frame();
    return game;
}

/// Stops the benchmark with a message when `holds` is false; true while it holds.
inline bool premise(benchmark::State& state, bool holds, const std::string& failure) {
    if (!holds) state.SkipWithError(failure.c_str());
    return holds;
}

/// The game time a run of frames moved: a stopped game measures nothing of the play.
inline bool gameTimeMoved(benchmark::State& state, const engine::Engine& engine, double before) {
    return premise(state, engine.time() > before, "the game's time stood still: nothing was played");
}

/// Frames between two top-ups of a crowd's health: often enough that nobody falls.
inline constexpr int kFramesBetweenTopUps = 10;

/// Runs one frame per iteration, topping the crowd up every few frames outside the timing.
template <class TopUp>
void playFramesToppingUp(benchmark::State& state, app::Game& game, TopUp topUp) {
    int sinceTopUp = 0;
    for (auto _ : state) {
        game.frame();
        if (++sinceTopUp < kFramesBetweenTopUps) continue;
        state.PauseTiming();
        topUp();
        sinceTopUp = 0;
        state.ResumeTiming();
    }
}

/// What the scene's weapons (the dice on the board) fired so far.
struct Fire {
    long long shots = 0, projectiles = 0;
};
inline Fire fireOf(engine::Scene& scene) {
    Fire fire;
    for (auto* weapon : scene.componentsOfType<character::ProjectileWeapon>()) {
        fire.shots += weapon->shotsFired();
        fire.projectiles += weapon->projectilesFired();
    }
    return fire;
}

/// Reports shots and projectiles per frame since `before`, so the premise is in view.
inline void reportFire(benchmark::State& state, const Fire& before, const Fire& after) {
    state.counters["shots/frame"] = benchmark::Counter(static_cast<double>(after.shots - before.shots), benchmark::Counter::kAvgIterations);
    state.counters["projectiles/frame"] =
        benchmark::Counter(static_cast<double>(after.projectiles - before.projectiles), benchmark::Counter::kAvgIterations);
}

}  // namespace dw::bench

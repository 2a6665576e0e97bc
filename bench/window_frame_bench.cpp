// One frame of the game's window at a phone's size (1080×1920) on software OpenGL (Mesa's
// llvmpipe) under an X server: the window's events, a frame of play and the scene drawn
// and shown, with a busy main scene (the tutorial finished, a full board shooting at the
// walking waves). The bench starts an Xvfb of its own when no DISPLAY is named. Before it
// reports, it checks its premise: the game's time moved and the board fired during the run.
// It reports the CPU of every thread per frame too (the driver draws on threads of its own),
// and names the renderer in its label.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "WindowBench.h"
#include "board/GameController.h"
#include "board/Slot.h"
#include "platform/services/ServiceKeys.h"

namespace {

constexpr int kBoardDice = 15;
constexpr int kMostFramesToTheFirstShot = 60 * 60;
constexpr int kWarmUpFrames = 30;  ///< the first pictures and lines painted before the timing
constexpr double kFrameSeconds = 1.0 / 60;

/// A main scene with nothing over it: the advert question answered, the tutorial finished.
std::unique_ptr<dw::app::Game> busyMainScene() {
    dw::app::GameOptions options;
    options.seed = 1;
    options.language = "en";
    auto game = std::make_unique<dw::app::Game>(options);
    dw::keys::Tutorial.write(game->store(), dw::Tutorial::kFinished);
    dw::keys::adsConsentRecorded.write(game->store(), true);
    game->start();
    game->runUntilScene("MainScene");
    game->frame();
    auto* board = dw::GameController::of(*game->scene());
    for (int cell = 0; cell < kBoardDice && board; ++cell) board->GetSlotById(cell)->CreateItem(cell % 12);
    for (int i = 0; i < kMostFramesToTheFirstShot && dw::bench::fireOf(*game->scene()).shots == 0; ++i) game->frame();
    return game;
}

void WindowFrame(benchmark::State& state) {
    dw::bench::BenchDisplay display;
    if (!dw::bench::premise(state, display.ready(), "no display server: DISPLAY is unset and Xvfb is not installed")) return;
    auto window = dw::bench::phoneWindow(state);
    if (!window) return;
    auto game = busyMainScene();
    for (int i = 0; i < kWarmUpFrames; ++i) window->step(*game, kFrameSeconds);
    const double timeBefore = game->engine().time();
    const dw::bench::Fire fireBefore = dw::bench::fireOf(*game->scene());
    const double cpuBefore = dw::bench::processCpuSeconds();
    for (auto _ : state)
        if (window->step(*game, kFrameSeconds) != dw::app::Window::Step::Played) break;
    const double cpu = dw::bench::processCpuSeconds() - cpuBefore;
    if (!dw::bench::premise(state, game->scene() && game->scene()->name() == "MainScene", "the main scene was left")) return;
    if (!dw::bench::gameTimeMoved(state, game->engine(), timeBefore)) return;
    const dw::bench::Fire fire = dw::bench::fireOf(*game->scene());
    if (!dw::bench::premise(state, fire.shots > fireBefore.shots, "the full board never fired")) return;
    dw::bench::reportFire(state, fireBefore, fire);
    state.counters["processCpuMs/frame"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel(window->graphicsName());
}
BENCHMARK(WindowFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// One frame of the game's window at a phone's size (1080×1920) on software OpenGL (Mesa's
// llvmpipe) under an X server: the window's events, a frame of play and the scene drawn
// and shown, with a busy main scene: the tutorial finished, a level of long waves, a full
// board shooting at the crowd walking down the field. The bench starts an Xvfb of its own
// when no DISPLAY is named. Before it reports, it checks its premise: the game's time moved,
// the crowd was on the field and the board kept firing through the run.
// It reports the CPU of every thread per frame too (the driver draws on threads of its own),
// and names the renderer in its label.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "WindowBench.h"
#include "board/GameController.h"
#include "board/Slot.h"
#include "campaign/EnemyKinds.h"
#include "platform/engine/PopUps.h"
#include "platform/services/ServiceKeys.h"

namespace {

constexpr int kBoardDice = 15;
constexpr int kBusyLevel = 300;  ///< waves of about thirty, a second apart, that take a while to fall
constexpr int kCrowd = 5;        ///< enemies on the field before the timing starts
constexpr int kMostFramesToTheCrowd = 60 * 120;
constexpr int kWarmUpFrames = 30;            ///< the first pictures and lines painted before the timing
constexpr double kLeastShotsPerFrame = 0.1;  ///< a board firing all the run, not now and then
constexpr double kFrameSeconds = 1.0 / 60;

int enemiesOnField(const dw::engine::Scene& scene) {
    int enemies = 0;
    for (const auto& object : scene.objects())
        if (!object->isDestroyed() && object->activeInHierarchy() && dw::isEnemy(*object)) ++enemies;
    return enemies;
}

/// A main scene with nothing over it (the advert question answered, the tutorial finished),
/// played until a crowd of the level's waves walks down the field under the board's fire.
std::unique_ptr<dw::app::Game> busyMainScene() {
    dw::app::GameOptions options;
    options.seed = 1;
    options.language = "en";
    auto game = std::make_unique<dw::app::Game>(options);
    dw::keys::Tutorial.write(game->store(), dw::Tutorial::kFinished);
    dw::keys::adsConsentRecorded.write(game->store(), true);
    dw::keys::CurrentLevel.write(game->store(), kBusyLevel);
    dw::keys::levelDifficulty.write(game->store(), kBusyLevel);
    game->start();
    game->runUntilScene("MainScene");
    game->frame();
    auto* board = dw::GameController::of(*game->scene());
    for (int cell = 0; cell < kBoardDice && board; ++cell) board->GetSlotById(cell)->CreateItem(cell % 12);
    for (int i = 0; i < kMostFramesToTheCrowd && enemiesOnField(*game->scene()) < kCrowd; ++i) game->frame();
    return game;
}

void WindowFrame(benchmark::State& state) {
    dw::bench::BenchDisplay display;
    if (!dw::bench::premise(state, display.ready(), "no display server: DISPLAY is unset and Xvfb is not installed")) return;
    auto window = dw::bench::phoneWindow(state);
    if (!window) return;
    auto game = busyMainScene();
    if (!dw::bench::premise(state, enemiesOnField(*game->scene()) >= kCrowd, "no crowd came onto the field")) return;
    for (int i = 0; i < kWarmUpFrames; ++i) window->step(*game, kFrameSeconds);
    const int enemiesBefore = enemiesOnField(*game->scene());
    const double timeBefore = game->engine().time();
    const dw::bench::Fire fireBefore = dw::bench::fireOf(*game->scene());
    const double cpuBefore = dw::bench::processCpuSeconds();
    for (auto _ : state)
        if (window->step(*game, kFrameSeconds) != dw::app::Window::Step::Played) break;
    const double cpu = dw::bench::processCpuSeconds() - cpuBefore;
    if (!dw::bench::premise(state, game->scene() && game->scene()->name() == "MainScene", "the main scene was left")) return;
    if (!dw::bench::premise(state, dw::engine::openPopUps(*game->scene()).empty(), "a pop-up (the wall fallen?) covers the play")) return;
    if (!dw::bench::gameTimeMoved(state, game->engine(), timeBefore)) return;
    const dw::bench::Fire fire = dw::bench::fireOf(*game->scene());
    const auto shots = static_cast<double>(fire.shots - fireBefore.shots);
    if (!dw::bench::premise(state, shots >= kLeastShotsPerFrame * static_cast<double>(state.iterations()),
                            "the full board fired now and then, not all the run"))
        return;
    if (!dw::bench::premise(state, enemiesOnField(*game->scene()) > 0, "the crowd left the field")) return;
    dw::bench::reportFire(state, fireBefore, fire);
    state.counters["enemies"] = enemiesBefore;
    state.counters["processCpuMs/frame"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel(window->graphicsName());
}
BENCHMARK(WindowFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

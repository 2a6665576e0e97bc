// One frame of the main scene in play (the tutorial finished), on an empty board and on a
// full one, with the waves coming as they do in a game (a full board's run starts with its
// first shot). Before it reports, it checks its premises: the game's time moved, and a
// full board fired in a run long enough for a shot.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "board/GameController.h"
#include "board/Slot.h"

namespace {

constexpr double kLongestShotInterval = 1;  // seconds of game time between a die's shots, at most
constexpr int kMostFramesToTheFirstShot = 60 * 60;

std::unique_ptr<dw::app::Game> mainSceneGame(int dice) {
    auto game = dw::bench::gameInMainScene();
    auto* board = dw::GameController::of(*game->scene());
    for (int cell = 0; cell < dice && board; ++cell) board->GetSlotById(cell)->CreateItem(cell % 12);
    for (int i = 0; i < kMostFramesToTheFirstShot && dice && dw::bench::fireOf(*game->scene()).shots == 0; ++i) game->frame();
    return game;
}

void MainSceneFrame(benchmark::State& state) {
    const int dice = static_cast<int>(state.range(0));
    auto game = mainSceneGame(dice);
    const double timeBefore = game->engine().time();
    const dw::bench::Fire fireBefore = dw::bench::fireOf(*game->scene());
    for (auto _ : state) game->frame();
    if (!dw::bench::gameTimeMoved(state, game->engine(), timeBefore)) return;
    const dw::bench::Fire fire = dw::bench::fireOf(*game->scene());
    const bool longEnough = game->engine().time() - timeBefore >= kLongestShotInterval;
    if (dice && longEnough && !dw::bench::premise(state, fire.shots > fireBefore.shots, "the full board never fired")) return;
    dw::bench::reportFire(state, fireBefore, fire);
    state.SetLabel(dice ? "full board" : "empty board");
}
BENCHMARK(MainSceneFrame)->Arg(0)->Arg(15);

}  // namespace

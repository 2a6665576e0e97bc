// One frame of the main scene, on an empty board and on a full one.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "board/GameController.h"
#include "board/Slot.h"

namespace {

std::unique_ptr<dw::app::Game> mainSceneGame(int dice) {
    auto game = dw::bench::gameInMainScene();
    auto* board = dw::GameController::of(*game->scene());
    for (int cell = 0; cell < dice && board; ++cell) board->GetSlotById(cell)->CreateItem(cell % 12);
    return game;
}

void MainSceneFrame(benchmark::State& state) {
    auto game = mainSceneGame(static_cast<int>(state.range(0)));
    for (auto _ : state) game->frame();
    state.SetLabel(state.range(0) ? "full board" : "empty board");
}
BENCHMARK(MainSceneFrame)->Arg(0)->Arg(15);

}  // namespace

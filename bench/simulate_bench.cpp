// The play simulator's speed: simulated seconds of play per second of this machine, with
// the game's save on disk (as `dicewall simulate` plays) and in memory (the game alone).
#include <benchmark/benchmark.h>

#include "SimulationRun.h"

namespace {

void SimulatedMinutes(benchmark::State& state) {
    dw::app::SimulationOptions options;
    options.policy = "eager";
    options.minutes = 10;
    options.seed = 1;
    options.saveInMemory = state.range(0) == 0;
    double simulated = 0;
    for (auto _ : state) simulated += dw::app::simulate(options).minutesPlayed * 60;
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.SetLabel(options.saveInMemory ? "save in memory" : "save on disk");
}
BENCHMARK(SimulatedMinutes)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

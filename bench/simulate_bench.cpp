// The play simulator's speed: simulated seconds of play per second of this machine, for
// each policy, with the game's save in memory (the game alone), on the throw-away save
// `dicewall simulate` plays on (a real save file, in memory-backed storage where the system
// has it), and on a save folder on disk (the simulator's commits go to the file cache).
// The goal is at least 5000 simulated seconds per second with the save on disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "simulate/SimulationRun.h"

namespace {

enum Save {
    InMemory = 0,
    ThrowAway = 1,
    OnDisk = 2
};

const char* const kPolicies[] = {"eager", "saver", "upgrader", "idle"};

void SimulatedMinutes(benchmark::State& state) {
    dw::app::SimulationOptions options;
    options.policy = kPolicies[state.range(1)];
    options.minutes = 10;
    options.seed = 1;
    const auto save = static_cast<Save>(state.range(0));
    options.saveInMemory = save == InMemory;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dicewall-bench-" + std::to_string(getpid()));
    if (save == OnDisk) options.dataDir = folder;
    double simulated = 0;
    for (auto _ : state) simulated += dw::app::simulate(options).minutesPlayed * 60;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.SetLabel(std::string(options.policy) + ", " +
                   (save == InMemory ? "save in memory" : save == ThrowAway ? "throw-away save"
                                                                            : "save folder in the temporary folder"));
}
BENCHMARK(SimulatedMinutes)
    ->ArgsProduct({{InMemory, ThrowAway, OnDisk}, {0, 1, 2, 3}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

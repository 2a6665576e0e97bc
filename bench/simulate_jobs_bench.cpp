// Runs played together: twelve short simulated runs (three policies by four seeds) one
// after another, against the same twelve on twelve threads at once, as `dicewall simulate
// --jobs 12` plays them. Before it reports, it checks its premise: every run played all its
// minutes and the runs played together recorded exactly what the runs played alone did.
// The goal on a machine of 15 cores is a speed-up of at least 6.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "simulate/RunRecord.h"
#include "simulate/SimulationRun.h"

namespace {

constexpr double kMinutes = 20;
constexpr unsigned kTogether = 12;

std::vector<dw::app::SimulationOptions> twelveRuns() {
    std::vector<dw::app::SimulationOptions> runs;
    for (const char* policy : {"eager", "saver", "upgrader"})
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            dw::app::SimulationOptions options;
            options.policy = policy;
            options.seed = seed;
            options.minutes = kMinutes;
            runs.push_back(options);
        }
    return runs;
}

nlohmann::json played(const std::vector<dw::app::RunRecord>& runs) {
    nlohmann::json all = nlohmann::json::array();
    for (const auto& run : runs) {
        nlohmann::json record = dw::app::toJson(run);
        record.erase("wallSeconds");
        record.erase("simulatedSecondsPerWallSecond");
        all.push_back(record);
    }
    return all;
}

bool premiseHolds(benchmark::State& state, const std::vector<dw::app::RunRecord>& runs) {
    for (const auto& run : runs)
        if (run.minutesPlayed < kMinutes - 1e-6) {
            state.SkipWithError(("a run stopped short: " + run.policy + " seed " + std::to_string(run.seed)).c_str());
            return false;
        }
    static const nlohmann::json alone = played(dw::app::simulateAll(twelveRuns(), 1));
    if (played(runs) != alone) {
        state.SkipWithError("the runs played together recorded otherwise than alone");
        return false;
    }
    return true;
}

double secondsOf(const std::function<void()>& work) {
    auto began = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// Twelve loops of pure arithmetic, one after another against one a thread: what this
// machine's cores give twelve equal pieces of work at the most.
double machineCeiling() {
    auto spin = [] {
        volatile std::uint64_t sum = 0;
        for (std::uint64_t i = 0; i < 100'000'000; ++i) sum = sum + i * i;
    };
    const double alone = secondsOf([&] {
        for (unsigned i = 0; i < kTogether; ++i) spin();
    });
    const double together = secondsOf([&] {
        std::vector<std::jthread> threads;
        for (unsigned i = 0; i < kTogether; ++i) threads.emplace_back(spin);
    });
    return alone / together;
}

// Runs played together end with the longest: the most their unequal lengths allow.
double lengthCeiling(const std::vector<dw::app::RunRecord>& runs) {
    double sum = 0, longest = 0;
    for (const auto& run : runs) {
        sum += run.wallSeconds;
        longest = std::max(longest, run.wallSeconds);
    }
    return longest > 0 ? sum / longest : 0;
}

// Each iteration plays the twelve one after another, then together; the time reported is
// that of the runs together, the counter the speed-up over one after another.
void TwelveRunsTogether(benchmark::State& state) {
    const auto runs = twelveRuns();
    std::vector<dw::app::RunRecord> alone, together;
    double aloneSeconds = 0, togetherSeconds = 0;
    for (auto _ : state) {
        aloneSeconds += secondsOf([&] { alone = dw::app::simulateAll(runs, 1); });
        double seconds = secondsOf([&] { together = dw::app::simulateAll(runs, kTogether); });
        togetherSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (!premiseHolds(state, alone) || !premiseHolds(state, together)) return;
    state.counters["speed_up"] = aloneSeconds / togetherSeconds;
    state.counters["alone_ms"] = 1000 * aloneSeconds / static_cast<double>(state.iterations());
    state.counters["machine_ceiling"] = machineCeiling();
    state.counters["length_ceiling"] = lengthCeiling(alone);
    state.SetLabel(std::to_string(runs.size()) + " runs of " + std::to_string(static_cast<int>(kMinutes)) + " minutes on " +
                   std::to_string(kTogether) + " threads against one after another");
}
BENCHMARK(TwelveRunsTogether)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

// The whole simulator as a player starts it: `dicewall simulate` for one hour of play, one
// policy a run, the process's start and exit included. Each policy is played five times and
// the median reported as simulated seconds per second of this machine (the goal: at least
// 20000 for every policy). Before it reports, it checks that every run ended well and
// played the whole hour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr double kMinutes = 60;
const char* const kPolicies[] = {"eager", "saver", "upgrader", "idle"};

struct Played {
    double seconds = 0;
    bool wholeHour = false;
};

/// One run of the program; its report says how many minutes it played.
Played playOnce(const std::string& policy) {
    const std::string command = std::string(DICEWALL_BINARY) + " simulate --policy " + policy + " --minutes 60 --seed 1";
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string report;
    std::array<char, 4096> chunk{};
    while (pipe && fgets(chunk.data(), chunk.size(), pipe.get())) report += chunk.data();
    const int status = pipe ? pclose(pipe.release()) : -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, status == 0 && report.find("60.0 min played") != std::string::npos};
}

void SimulatorProgram(benchmark::State& state) {
    const std::string policy = kPolicies[state.range(0)];
    std::vector<double> seconds;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            const Played played = playOnce(policy);
            if (!played.wholeHour) {
                state.SkipWithError("a run failed or did not play the whole hour");
                return;
            }
            seconds.push_back(played.seconds);
        }
    }
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<long>(seconds.size() / 2), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.counters["median_s"] = median;
    state.counters["simulated_s_per_s"] = kMinutes * 60 / median;
    state.SetLabel(policy + ", median of " + std::to_string(seconds.size()) + " runs");
}
BENCHMARK(SimulatorProgram)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

// The game window's memory over an hour of play: a simulated player (the eager policy:
// merging, buying, claiming, opening chests, fighting now and then) plays 60 minutes of
// game time on its own clock, faster than real time, while the window draws every frame on
// software OpenGL under an X server (an Xvfb of its own when no DISPLAY is named). It
// reports the resident memory after 2 and after 60 minutes of play and their ratio; the
// goal is at most 1.1 and at most 150 MB. Before it reports, it checks its premise: the
// run played its minutes and the window drew every frame of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "WindowBench.h"
#include "simulate/SimulationRun.h"

namespace {

constexpr double kEarlyMinute = 2;
constexpr int kSampleMinutes = 10;

void WindowMemoryOverAnHour(benchmark::State& state) {
    const auto minutes = static_cast<double>(state.range(0));
    dw::bench::BenchDisplay display;
    if (!dw::bench::premise(state, display.ready(), "no display server: DISPLAY is unset and Xvfb is not installed")) return;
    std::string whyNot;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    auto window = dw::app::Window::open(whyNot);
    if (!dw::bench::premise(state, window != nullptr, "no window opens: " + whyNot)) return;
    dw::bench::Resident early, late;
    std::vector<double> samples;  ///< every kSampleMinutes, to tell a step from a steady growth
    double minutePlayed = 0;
    long long frames = 0;
    for (auto _ : state) {
        dw::app::SimulationOptions options;
        options.minutes = minutes;
        options.saveInMemory = true;
        dw::app::SimulatedRun run(options);
        auto progress = [&](const dw::app::RunRecord&, double minuteNow) {
            minutePlayed = minuteNow;
            if (minuteNow <= kEarlyMinute + 1e-6) early = dw::bench::residentMegabytes();
            if (static_cast<int>(std::lround(minuteNow)) % kSampleMinutes == 0) samples.push_back(dw::bench::residentMegabytes().now);
        };
        while (run.step(progress)) {
            if (!run.game().scene()) break;
            window->show(run.game());
            ++frames;
        }
        late = dw::bench::residentMegabytes();
    }
    if (!dw::bench::premise(state, minutePlayed >= minutes - 1e-6, "the run stopped before its minutes were played")) return;
    if (!dw::bench::premise(state, frames >= static_cast<long long>(minutes * 60 * 30 * 0.99), "the window drew too few frames")) return;
    state.counters["rssMB@2min"] = early.now;
    state.counters["rssMB@end"] = late.now;
    state.counters["peakRssMB"] = late.peak;
    state.counters["endOver2min"] = late.now / std::max(early.now, 1.0);
    state.counters["frames"] = static_cast<double>(frames);
    for (size_t i = 0; i < samples.size(); ++i)
        state.counters["rssMB@" + std::to_string((i + 1) * kSampleMinutes) + "min"] = samples[i];
    state.SetLabel(window->graphicsName());
}
BENCHMARK(WindowMemoryOverAnHour)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

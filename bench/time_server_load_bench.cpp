// The time server answering players while a crowd holds connections: 1000 idle sockets and
// 300 slow clients (one header line every 2 s), each reconnecting as soon as it is dropped.
// The time reported is a player's request answered; the goal is 99 % within 1 s. Before it
// reports, it checks its premise: the crowd was there (every member connected and was cut
// off by the server at least once) and every player's request was answered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/TimeServer.h"
#include "support/LoopbackCrowd.h"

namespace {

using namespace dw::test::loopback;

constexpr double kAnswerLimit = 1.0;  ///< seconds a player may wait, for the goal
constexpr double kUnanswered = 10.0;  ///< seconds after which a request counts as not answered

void PlayerAnsweredUnderACrowd(benchmark::State& state) {
    // The crowd's sockets and the server's ends of them are in this one process.
    const long files = raiseFileLimit();
    const double scale = std::min(1.0, static_cast<double>(files - 200) / (2.0 * (kIdleSockets + kSlowClients)));
    const int idle = static_cast<int>(kIdleSockets * scale), slow = static_cast<int>(kSlowClients * scale);
    dw::web::TimeServer server(dw::web::TimeServerOptions{});
    if (!server.start()) {
        state.SkipWithError("the time server did not start");
        return;
    }
    std::vector<double> answers;
    int unanswered = 0;
    {
        Crowd crowd(server.port(), idle, slow);
        std::this_thread::sleep_for(Seconds(kSlowLineInterval + 0.5));  // every slow client has begun
        for (auto _ : state) {
            auto took = askTime(server.port(), kPlayerAddress, kUnanswered);
            if (took) answers.push_back(*took);
            else ++unanswered;
            state.SetIterationTime(took.value_or(kUnanswered));
        }
        if (crowd.unconnectable() > 0 || crowd.cutOff(false) < idle || crowd.cutOff(true) < slow) {
            state.SkipWithError("the crowd was not held and cut off as it should be: no load was measured");
            return;
        }
        if (crowd.answered() > 0) {
            state.SkipWithError("a slow client's unfinished request was answered");
            return;
        }
    }
    if (unanswered > 0 || answers.empty()) {
        state.SkipWithError("a player's request was not answered");
        return;
    }
    std::sort(answers.begin(), answers.end());
    const auto late = std::count_if(answers.begin(), answers.end(), [](double s) { return s > kAnswerLimit; });
    state.counters["median_ms"] = 1000 * answers[answers.size() / 2];
    state.counters["p99_ms"] = 1000 * answers[answers.size() * 99 / 100];
    state.counters["slowest_ms"] = 1000 * answers.back();
    state.counters["late_share"] = static_cast<double>(late) / static_cast<double>(answers.size());
    state.SetLabel(std::to_string(idle) + " idle and " + std::to_string(slow) + " slow clients");
}
// Long enough for every idle socket to be cut off (1 s idle time-out) and every slow client
// to have been dropped at least once.
BENCHMARK(PlayerAnsweredUnderACrowd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

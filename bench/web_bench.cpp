// What the web facility costs the frame: a poll with nothing in flight, and a poll while a
// request waits on a server that holds its answer (the game polls the time once a second,
// so most frames are one of these two).
#include <benchmark/benchmark.h>

#include "platform/web/TimeServer.h"
#include "platform/web/WebClient.h"

namespace {

void BM_PollWithNothingInFlight(benchmark::State& state) {
    double clock = 0;
    auto client = dw::web::makeCurlWebClient({}, [&] { return clock; });
    for (auto _ : state) {
        clock += 1.0 / 60;
        client->poll();
    }
}
BENCHMARK(BM_PollWithNothingInFlight);

void BM_PollWithAHeldRequest(benchmark::State& state) {
    dw::web::TimeServer server{dw::web::TimeServerOptions{}};
    if (!server.start()) {
        state.SkipWithError("the time server cannot start");
        return;
    }
    server.slow(1e9);
    double clock = 0;
    dw::web::WebSettings settings;
    settings.timeoutSeconds = 1e12;
    auto client = dw::web::makeCurlWebClient(settings, [&] { return clock; });
    auto request = client->get(server.baseUrl() + "/scr/servertime.php");
    for (auto _ : state) {
        clock += 1.0 / 60;
        client->poll();
    }
    benchmark::DoNotOptimize(request->isDone());
    server.stop();
}
BENCHMARK(BM_PollWithAHeldRequest);

}  // namespace

// The game's own time server, driven from the console, and the frame loop that carries the
// game's web requests.
#include <gtest/gtest.h>

#include "platform/web/WebClient.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

// Drives the game through console lines and compares the printed status, the exit code or the
// state of a web request with what is expected. `printed` insists on code 0 and hands back the
// output, while `askTime` asks through the engine's own web client, so a test has to run frames
// before it looks at the answer. Server mode and clock live in the Harness a test builds for
// itself, so nothing carries over between tests.
std::string printed(Harness& h, const std::string& line) {
    std::string out;
    EXPECT_EQ(h.runExpectingCode(line, &out), 0) << out;
    return out;
}

// Keep the returned pointer for as long as the answer matters: the web client drops a request that
// nobody holds.
std::shared_ptr<web::WebRequest> askTime(Harness& h) {
    return h.engine().web()->get(h.game().timeEndpoint() + "/scr/servertime.php");
}

TEST(ServerConsole, TheClockStartsFixedAndFollowsTheRunner) {
    Harness h(Harness::withTimeServer());
    const double startedAt = h.game().runnerClock();
    EXPECT_EQ(h.game().timeEndpoint().rfind("http://127.0.0.1:", 0), 0u);
    h.wait(10);
    // Read again after the wait, as the clock need not have started at zero. The cast drops the
    // fraction, so 10.02 gives "10". The expected text holds only below 60 seconds, because its
    // minutes are fixed at 00.
    const auto seconds = static_cast<int>(h.game().runnerClock());
    EXPECT_EQ(printed(h, "server status"),
              "server=runner 2026-01-01-00-00-" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds) + "\n");
    EXPECT_GE(h.game().runnerClock() - startedAt, 10.0);
}

TEST(ServerConsole, TimeAdvanceAndRun) {
    Harness h(Harness::withTimeServer());
    // 600 seconds take 12:10:15 to 12:20:15. The first two commands print nothing, so the output
    // is the status line alone.
    EXPECT_EQ(printed(h, "server time 2020-07-11-12-10-15\nserver advance 600\nserver status"),
              "server=frozen 2020-07-11-12-20-15\n");
    h.wait(5);
    EXPECT_EQ(printed(h, "server status"), "server=frozen 2020-07-11-12-20-15\n");
    // The clock goes on from its frozen value, not from the runner's: 12:20:15 and 5 seconds make
    // 12:20:20.
    printed(h, "server run");
    h.wait(5);
    EXPECT_EQ(printed(h, "server status"), "server=runner 2020-07-11-12-20-20\n");
}

TEST(ServerConsole, AnswersComeThroughTheFrameLoop) {
    Harness h(Harness::withTimeServer());
    h.run("server time 2020-07-11-12-10-15");
    auto request = askTime(h);
    h.frames(2);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->body(), "2020-07-11-12-10-15");

    // The answer is held for 2 seconds: still out after 1.5, delivered by 2.1.
    h.run("server slow 2");
    auto held = askTime(h);
    h.wait(1.5);
    EXPECT_FALSE(held->isDone());
    h.wait(0.6);
    ASSERT_TRUE(held->isDone());
    EXPECT_FALSE(held->failed());

    h.run("server ok\nserver down");
    auto refused = askTime(h);
    h.frames(2);
    ASSERT_TRUE(refused->isDone());
    EXPECT_TRUE(refused->failed());
    EXPECT_EQ(printed(h, "server status"), "server=frozen 2020-07-11-12-10-15 down\n");
}

TEST(ServerConsole, TheServerOutlivesARestart) {
    Harness h(Harness::withTimeServer());
    h.run("server time 2020-07-11-12-10-15\nserver fail\napp restart");
    EXPECT_EQ(printed(h, "server status"), "server=frozen 2020-07-11-12-10-15 fail\n");
}

TEST(ServerConsole, BadControlsAreRefused) {
    Harness h(Harness::withTimeServer());
    // 2021 is no leap year, so its 29 February is not a date. The other lines have a word in place
    // of a time or number, a negative delay, an unknown or absent control, or an argument too
    // many.
    for (const char* line : {"server time 2021-02-29-00-00-00", "server time now", "server advance ten",
                             "server slow -1", "server jump", "server", "server run 5"})
        EXPECT_EQ(h.runExpectingCode(line), 2) << line;
    Harness without;  // time_endpoint = none: no server to drive
    EXPECT_EQ(without.runExpectingCode("server fail"), 2);
    EXPECT_TRUE(without.game().timeEndpoint().empty());
}

}  // namespace
}  // namespace dw::test

// The dicewall-timeserver program: listens where it is told, answers the time, logs each
// request, and stops cleanly on a signal.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/web/TimeText.h"
#include "platform/web/WebClient.h"
#include "support/ChildProcess.h"

namespace dw::web {
namespace {

// Runs the time server program as a child process and checks what can be seen from outside: its
// banner, its answer, its log line and its exit code. Port 0 lets the system pick a free port, so
// the banner has to be read before anything can be asked.
TEST(TimeServerProgram, AnswersTheTimeAndLogsEachRequest) {
    test::ChildProcess server({DICEWALL_TIMESERVER_BINARY, "--port", "0"});
    ASSERT_TRUE(server.started());
    auto banner = server.waitForLine("dicewall-timeserver: listening on ", std::chrono::seconds(10));
    ASSERT_TRUE(banner);
    const std::string base = banner->substr(banner->rfind(' ') + 1);
    ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;

    double clock = 0;
    WebSettings settings;
    settings.settleMillis = 500;
    auto client = makeCurlWebClient(settings, [&] { return clock; });
    auto request = client->get(base + "/scr/servertime.php");
    // The client's clock moves only here: 20 steps of 0.1 make at most 2 seconds of it, whatever
    // the real time spent in `poll`.
    for (int i = 0; i < 20 && !request->isDone(); ++i) {
        clock += 0.1;
        client->poll();
    }
    ASSERT_TRUE(request->isDone());
    ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_TRUE(parseTimeText(request->body())) << request->body();

    auto logLine = server.readLine(std::chrono::seconds(5));
    ASSERT_TRUE(logLine);
    EXPECT_NE(logLine->find(" 127.0.0.1 GET /scr/servertime.php 200"), std::string::npos) << *logLine;

    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(std::chrono::seconds(10)), 0);
}

TEST(TimeServerProgram, ACertificateNeedsItsKey) {
    std::string output;
    // The program's own binary serves as a certificate path that is sure to exist, so a missing
    // file cannot be the reason for code 2.
    auto code = test::ChildProcess::run({DICEWALL_TIMESERVER_BINARY, "--cert", DICEWALL_TIMESERVER_BINARY}, {}, &output);
    EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace dw::web

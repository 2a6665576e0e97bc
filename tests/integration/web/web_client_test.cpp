// The web client against the game's real time server on loopback: answers, every kind of
// failure, time-outs on the client's own clock, and a frame loop that never waits for a
// held answer. The client that asks the server in the same process gives the same answers
// in the same frames, and so does a server that begins answering at its first connection.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/web/InProcessWebClient.h"
#include "platform/web/TimeServer.h"
#include "platform/web/TimeText.h"
#include "platform/web/WebClient.h"
#include "support/TempDir.h"

namespace dw::web {
namespace {

// Puts a TimeServer and a web client under one hand-driven clock and runs the same tests for three
// ways of asking. A test sets the server's mode, gets a request and calls `frames`, which moves
// the clock, tells the server and polls until the request is done. Held answers and time-outs are
// measured on that clock, so 30 seconds of delay cost no such wait. A test that needs other
// settings calls `makeClient` before its request. The HTTPS test stands apart, with a server and
// certificate of its own.
constexpr double kFrame = 1.0 / 60;

/// How the server is asked: over a socket, in the same process, or over a socket of a
/// server that starts answering as the first connection comes.
enum class Asked {
    OverASocket,
    InProcess,
    OverASocketFromTheFirstConnection
};

// Only the third way differs in the server's options; asking in the same process is chosen later,
// in `makeClient`.
TimeServerOptions serverOptionsFor(Asked asked) {
    TimeServerOptions options;
    options.startOnFirstConnection = asked == Asked::OverASocketFromTheFirstConnection;
    return options;
}

class WebClientTest : public ::testing::TestWithParam<Asked> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        makeClient({});
    }
    void makeClient(WebSettings settings) {
        // Overrides whatever the caller passed, so a test cannot choose its own settle time
        // through this method.
        settings.settleMillis = 200;
        client = makeCurlWebClient(
            settings, [this] { return clock; }, [this] { return server.heldRequests(); });
        // The curl client is built in every case. For the in-process way it is moved into the new
        // client, which then owns it and takes its place in `client`.
        if (GetParam() == Asked::InProcess) client = makeInProcessWebClient(
                                                server, settings, [this] { return clock; }, std::move(client));
    }
    /// Runs frames (advancing both clocks) until the request is done or `maxFrames` passed.
    bool frames(const std::shared_ptr<WebRequest>& request, int maxFrames = 5) {
        // A request that is already done runs no frame and leaves the clock alone. On reaching the
        // limit the method returns false, so callers assert on the result.
        for (int i = 0; i < maxFrames && !request->isDone(); ++i) {
            clock += kFrame;
            // The server hears the new time before the poll, so an answer that falls due in this
            // frame can be collected in it.
            server.setRunnerClock(clock);
            client->poll();
        }
        return request->isDone();
    }
    std::string timeUrl() const { return server.baseUrl() + "/scr/servertime.php"; }

    // Members are destroyed in reverse order, so `client`, declared last, goes first, while the
    // server and clock its callbacks use still exist.
    TimeServer server{serverOptionsFor(GetParam())};
    double clock = 0;
    std::unique_ptr<WebClient> client;
};

TEST_P(WebClientTest, TheServerAnswersItsTimeAndItsPrivacyPage) {
    server.setTime(*parseTimeText("2020-07-11-12-10-15"));
    auto time = client->get(timeUrl());
    auto page = client->get(server.baseUrl() + "/privacy-policy/");
    auto other = client->get(server.baseUrl() + "/scr/other.php");
    ASSERT_TRUE(frames(time) && frames(page) && frames(other));
    EXPECT_FALSE(time->failed());
    EXPECT_EQ(time->body(), "2020-07-11-12-10-15");
    EXPECT_FALSE(page->failed());
    EXPECT_NE(page->body().find("<html"), std::string::npos);
    EXPECT_TRUE(other->failed());
    EXPECT_EQ(other->status(), 404);
}

TEST_P(WebClientTest, AnswersComeWithinTheFrameTheyWereAskedIn) {
    auto request = client->get(timeUrl());
    // A single poll with the clock standing still must be enough. This rests on the poll waiting,
    // up to `settleMillis`, for an answer that is on its way.
    client->poll();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(parseTimeText(request->body()));
}

TEST_P(WebClientTest, TheClockCanBeFrozenAdvancedAndRun) {
    server.setTime(*parseTimeText("2020-07-11-12-10-15"));
    server.advance(3600);
    EXPECT_EQ(formatTimeText(server.now()), "2020-07-11-13-10-15");
    server.followRunner();
    // Following starts from the frozen 13:10:15. The runner's 90.5 seconds add 1 minute 30, and
    // the half second does not show, which gives 13:11:45.
    server.setRunnerClock(clock + 90.5);
    EXPECT_EQ(formatTimeText(server.now()), "2020-07-11-13-11-45");
}

TEST_P(WebClientTest, FailuresAreReportedAsFailures) {
    struct Case {
        const char* name;
        void (TimeServer::*control)();
        long status;
    };
    // With `fail` the server does answer, with status 500; with `down` no HTTP answer arrives and
    // the status stays 0. After `ok` the same client must succeed again, so a failure leaves
    // nothing behind in it.
    for (Case c : {Case{"fail", &TimeServer::fail, 500}, Case{"down", &TimeServer::down, 0}}) {
        (server.*c.control)();
        auto request = client->get(timeUrl());
        ASSERT_TRUE(frames(request)) << c.name;
        EXPECT_TRUE(request->failed()) << c.name;
        EXPECT_EQ(request->status(), c.status) << c.name;
        EXPECT_FALSE(request->error().empty()) << c.name;
        server.ok();
        auto again = client->get(timeUrl());
        ASSERT_TRUE(frames(again)) << c.name;
        EXPECT_FALSE(again->failed()) << c.name << ": " << again->error();
    }
}

TEST_P(WebClientTest, AGarbledAnswerIsAnAnswerThatIsNoTime) {
    // The exchange itself succeeds, so `failed()` stays false and only parsing the body shows that
    // it holds no time. Callers need both checks.
    server.garbage();
    auto request = client->get(timeUrl());
    ASSERT_TRUE(frames(request));
    EXPECT_FALSE(request->failed());
    EXPECT_FALSE(parseTimeText(request->body()));
}

TEST_P(WebClientTest, OnlyWebAddressesAreAskedFor) {
    // curl can handle file and ftp addresses itself, so the client has to turn them down. Even an
    // empty address yields a request object that ends as failed, not a null pointer.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "", "none"}) {
        auto request = client->get(url);
        ASSERT_TRUE(frames(request)) << url;
        EXPECT_TRUE(request->failed()) << url;
    }
}

TEST_P(WebClientTest, AnAnswerOverTheSizeLimitFails) {
    WebSettings small;
    // The privacy page is longer than 100 bytes. The part that had arrived by then must not be
    // left in the body.
    small.maxBodyBytes = 100;
    makeClient(small);
    auto request = client->get(server.baseUrl() + "/privacy-policy/");
    ASSERT_TRUE(frames(request));
    EXPECT_TRUE(request->failed());
    EXPECT_TRUE(request->body().empty());
}

TEST_P(WebClientTest, AHeldAnswerNeverHoldsTheFrame) {
    server.slow(2);
    auto request = client->get(timeUrl());
    const auto started = std::chrono::steady_clock::now();
    int frameCount = 0;
    // The cap of 600 frames, 10 seconds of the clock, ends the loop if the answer never comes.
    while (!request->isDone() && frameCount < 600) {
        clock += kFrame;
        server.setRunnerClock(clock);
        client->poll();
        ++frameCount;
    }
    const auto wall = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->failed()) << request->error();
    // Two seconds of the runner's clock, to the frame: the answer was let go at 2 s.
    EXPECT_NEAR(frameCount, 120, 1);
    // 120 frames that never waited for the held answer take far less than the 24 s that a
    // poll waiting its full settle bound each frame would.
    EXPECT_LT(std::chrono::duration<double>(wall).count(), 12.0);
}

TEST_P(WebClientTest, AHungServerTimesOutOnTheClientsClock) {
    WebSettings quick;
    // The time-out of 1 second falls well inside the 30 seconds of holding. The 120 frames allow 2
    // seconds, so the request must end by time-out, within two frames of 1.0.
    quick.timeoutSeconds = 1;
    makeClient(quick);
    server.slow(30);
    auto request = client->get(timeUrl());
    ASSERT_TRUE(frames(request, 120));
    EXPECT_TRUE(request->failed());
    EXPECT_EQ(request->error(), "timed out");
    EXPECT_NEAR(clock, 1.0, 2 * kFrame);
    server.ok();
}

TEST_P(WebClientTest, ARequestNobodyWaitsForIsDropped) {
    server.slow(30);
    // The returned pointer is discarded at once, which leaves the client as the only one that
    // knows the request. The next poll must let it go, although the server would hold the answer
    // for 30 seconds.
    client->get(timeUrl());
    clock += kFrame;
    client->poll();
    EXPECT_EQ(client->inFlight(), 0);
    server.ok();
}

INSTANTIATE_TEST_SUITE_P(Asked, WebClientTest,
                         ::testing::Values(Asked::OverASocket, Asked::InProcess, Asked::OverASocketFromTheFirstConnection),
                         [](const ::testing::TestParamInfo<Asked>& way) {
                             // GoogleTest appends this text to the test's name, so each way needs
                             // its own, made of letters, digits or underscores.
                             switch (way.param) {
                                 case Asked::OverASocket: return "OverASocket";
                                 case Asked::InProcess: return "InProcess";
                                 case Asked::OverASocketFromTheFirstConnection: return "OverASocketFromTheFirstConnection";
                             }
                             return "";
                         });

TEST(WebClientTls, HttpsRefusesACertificateItCannotVerify) {
    test::TempDir dir;
    const auto cert = dir.path() / "cert.pem", key = dir.path() / "key.pem";
    // The certificate is signed with its own key, so no authority vouches for it, although its
    // name matches the address asked. `-nodes` leaves the key without a passphrase, so it can be
    // loaded unattended.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " +
                             key.string() + " -out " + cert.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl is needed (scripts/setup.sh installs it)";
    TimeServerOptions options;
    options.certificate = cert;
    options.key = key;
    TimeServer server(options);
    ASSERT_TRUE(server.start());
    ASSERT_EQ(server.baseUrl().rfind("https://", 0), 0u);
    double clock = 0;
    WebSettings settings;
    settings.settleMillis = 500;
    auto client = makeCurlWebClient(settings, [&] { return clock; });
    auto request = client->get(server.baseUrl() + "/scr/servertime.php");
    for (int i = 0; i < 30 && !request->isDone(); ++i) {
        clock += kFrame;
        client->poll();
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->failed());
    // Refusal must come before any content is passed on, so the body stays empty.
    EXPECT_TRUE(request->body().empty());
}

}  // namespace
}  // namespace dw::web

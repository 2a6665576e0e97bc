// The dicewall-timeserver program on loopback with a crowd that holds its connections: idle
// sockets that send nothing and slow clients that send one header line every 2 s, each
// reconnecting as soon as the server drops it. Real requests for the time must still be
// answered, the crowd must be cut off, and one client cannot take more than its share.
// How quickly the players are answered under the crowd is bench/time_server_load_bench's.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/TimeServer.h"
#include "support/ChildProcess.h"
#include "support/LoopbackCrowd.h"

namespace dw::web {
namespace {

using namespace test::loopback;

constexpr int kRealRequests = 200;
/// Seconds a player's request may take before the test calls it unanswered: far above what
/// a player waits for, so only a server that shuts players out fails it. How fast they are
/// answered is measured by bench/time_server_load_bench.
constexpr double kUnanswered = 10.0;

/// The program on a free port, with the given extra arguments.
class TimeServerUnderLoad : public ::testing::Test {
protected:
    void start(std::vector<std::string> extra = {}) {
        fileLimit = raiseFileLimit();
        std::vector<std::string> argv{DICEWALL_TIMESERVER_BINARY, "--port", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        server.emplace(argv);
        ASSERT_TRUE(server->started());
        auto banner = server->waitForLine("dicewall-timeserver: listening on ", std::chrono::seconds(10));
        ASSERT_TRUE(banner);
        port = std::stoi(banner->substr(banner->rfind(':') + 1));
    }
    void TearDown() override {
        if (!server) return;
        server->signal(SIGTERM);
        EXPECT_EQ(server->wait(std::chrono::seconds(10)), 0);
    }

    std::optional<test::ChildProcess> server;
    int port = 0;
    long fileLimit = 0;
};

TEST_F(TimeServerUnderLoad, PlayersAreAnsweredWhileIdleAndSlowClientsHoldConnections) {
    start();
    // The crowd's sockets, and as many on the server's side, each within one process's limit;
    // on a machine that allows fewer files the crowd shrinks in proportion.
    const double scale = std::min(1.0, static_cast<double>(fileLimit - 200) / (kIdleSockets + kSlowClients));
    const int idle = static_cast<int>(kIdleSockets * scale), slow = static_cast<int>(kSlowClients * scale);
    if (scale < 1.0) std::cout << "open-file limit " << fileLimit << ": crowd scaled to " << idle << " idle and " << slow << " slow\n";

    int unanswered = 0;
    {
        Crowd crowd(port, idle, slow);
        // Let every slow client send its first lines and wait out a pause before the players come.
        std::this_thread::sleep_for(Seconds(kSlowLineInterval + 0.5));
        for (int i = 0; i < kRealRequests && unanswered == 0; ++i) {
            if (!askTime(port, kPlayerAddress, kUnanswered)) ++unanswered;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(unanswered, 0) << "every player's request is answered while the crowd holds its connections";
        // Every member of the crowd was dropped at least once, and no slow head got an answer.
        EXPECT_GE(crowd.cutOff(false), idle);
        EXPECT_GE(crowd.cutOff(true), slow);
        EXPECT_EQ(crowd.answered(), 0);
        EXPECT_EQ(crowd.unconnectable(), 0);
    }
}

// A byte every 0.3 s never leaves the connection idle for a second; the head's own deadline
// cuts it off all the same, while a player's request that comes at once is answered.
TEST_F(TimeServerUnderLoad, AHeadThatTricklesInIsCutOffAtItsDeadline) {
    start({"--head-timeout", "1", "--idle-timeout", "1"});
    const int fd = connectFrom("127.3.0.1", port);
    ASSERT_GE(fd, 0);
    const std::string head = "GET /scr/servertime.php HTTP/1.1\r\nX-Slow: " + std::string(64, 'x');
    const auto began = Clock::now();
    std::optional<double> cutOffAfter;
    for (std::size_t sent = 0; sent < head.size() && !cutOffAfter; ++sent) {
        if (send(fd, &head[sent], 1, MSG_NOSIGNAL) != 1) cutOffAfter = since(began);
        pollfd closed{fd, POLLIN, 0};
        if (!cutOffAfter && poll(&closed, 1, 300) == 1) cutOffAfter = since(began);
    }
    close(fd);
    ASSERT_TRUE(cutOffAfter) << "the trickling head was still taken after " << since(began) << " s";
    EXPECT_LT(*cutOffAfter, 3.0);
    EXPECT_TRUE(askTime(port, kPlayerAddress, 2.0));
}

TEST_F(TimeServerUnderLoad, AClientAtItsConnectionLimitIsRefusedTheNextOthersAreNot) {
    // A long idle time-out, so the held connections outlast the checks.
    start({"--per-client", "4", "--idle-timeout", "10"});
    const std::string greedy = "127.2.0.1";
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(connectFrom(greedy, port));
        ASSERT_GE(held.back(), 0);
    }
    // The four are connected and taken in by the server before the next one comes.
    for (int fd : held) {
        pollfd ready{fd, POLLOUT, 0};
        ASSERT_EQ(poll(&ready, 1, 2000), 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(askTime(port, greedy, 2.0)) << "a fifth connection from the same client";
    EXPECT_TRUE(askTime(port, "127.2.0.2", 2.0)) << "another client";
    EXPECT_TRUE(askTime(port, kPlayerAddress, 2.0)) << "a player";
    close(held.back());
    held.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(askTime(port, greedy, 2.0)) << "the same client once one of its connections closed";
    for (int fd : held) close(fd);
}

TEST(TimeServerHolds, HeldAnswersTakeNoThread) {
    TimeServerOptions options;
    options.threads = 1;
    TimeServer server(options);
    ASSERT_TRUE(server.start());
    server.slow(30);
    std::vector<std::thread> players;
    for (int i = 0; i < 4; ++i) players.emplace_back([&] { get(server.port(), kPlayerAddress, "/scr/servertime.php", 10); });
    for (int i = 0; i < 200 && server.heldRequests() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.heldRequests(), 4);
    // The one thread still answers while four answers wait.
    auto page = get(server.port(), kPlayerAddress, "/privacy-policy/", 2);
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<html"), std::string::npos);
    server.setRunnerClock(30);
    for (std::thread& player : players) player.join();
    EXPECT_EQ(server.heldRequests(), 0);
}

}  // namespace
}  // namespace dw::web

// The dicewall-timeserver program on loopback with a crowd that holds its connections: idle
// sockets that send nothing and slow clients that send one header line every 2 s, each
// reconnecting as soon as the server drops it. Real requests for the time must still be
// answered, the crowd must be cut off, and one client cannot take more than its share.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/TimeServer.h"
#include "platform/web/TimeText.h"
#include "support/ChildProcess.h"

namespace dw::web {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kIdleSockets = 1000;
constexpr int kSlowClients = 300;
constexpr int kRealRequests = 200;
constexpr double kAnswerLimit = 1.0;       // seconds for a real request
constexpr double kSlowLineInterval = 2.0;  // seconds between a slow client's lines
constexpr int kCrowdPerAddress = 8;        // under the server's per-client limit
constexpr const char* kPlayerAddress = "127.0.0.1";

double since(Clock::time_point start) { return Seconds(Clock::now() - start).count(); }

/// Raises this process's open-file limit to its ceiling (the server, started after, inherits
/// it) and returns the number of files it may open.
long raiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<long>(limit.rlim_cur);
}

/// A loopback address of its own for each group of the crowd: 127.1.x.y.
std::string crowdAddress(int member) {
    const int group = member / kCrowdPerAddress;
    return "127.1." + std::to_string(group / 250) + "." + std::to_string(group % 250 + 1);
}

sockaddr_in loopback(const std::string& address, int port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    return where;
}

/// A non-blocking connection from `from` to the server; -1 when no socket could be made.
int connectFrom(const std::string& from, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in source = loopback(from, 0), server = loopback("127.0.0.1", port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        (connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

/// Sends all of `text` within the deadline.
bool sendAll(int fd, const std::string& text, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        pollfd ready{fd, POLLOUT, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN) return false;
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    return true;
}

/// Reads until the server closes the connection or the deadline passes.
std::string readToEnd(int fd, Clock::time_point deadline) {
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return text;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN)) return text;
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
}

/// The body of a 200 answer to GET `path` from `from`, or none when none came within the limit.
std::optional<std::string> get(int port, const std::string& from, const std::string& path, double limit) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(limit));
    const int fd = connectFrom(from, port);
    if (fd < 0) return std::nullopt;
    std::string answer;
    if (sendAll(fd, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", deadline))
        answer = readToEnd(fd, deadline);
    close(fd);
    const auto bodyAt = answer.find("\r\n\r\n");
    if (answer.rfind("HTTP/1.1 200", 0) != 0 || bodyAt == std::string::npos) return std::nullopt;
    return answer.substr(bodyAt + 4);
}

/// A player's request for the time from `from`: the seconds it took to be answered with a
/// time, or none when no time came within the limit.
std::optional<double> askTime(int port, const std::string& from, double limit) {
    const auto start = Clock::now();
    auto body = get(port, from, "/scr/servertime.php", limit);
    if (!body || !parseTimeText(*body)) return std::nullopt;
    return since(start);
}

/// The crowd: idle sockets and slow clients, kept connected from a thread of its own. Every
/// time the server closes one of them it counts as cut off and reconnects at once.
class Crowd {
public:
    Crowd(int port, int idle, int slow) : port_(port) {
        for (int i = 0; i < idle + slow; ++i) members_.push_back(Member{i < slow, crowdAddress(i)});
        thread_ = std::thread([this] { run(); });
    }
    ~Crowd() {
        stopping_ = true;
        thread_.join();
        for (Member& member : members_)
            if (member.fd >= 0) close(member.fd);
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    int cutOff(bool slow) const { return slow ? slowCutOffs_.load() : idleCutOffs_.load(); }
    int answered() const { return answered_.load(); }
    int unconnectable() const { return unconnectable_.load(); }

private:
    struct Member {
        bool slow;
        std::string address;
        int fd = -1;
        int linesSent = 0;
        Clock::time_point nextLine{};
    };

    void run() {
        std::vector<pollfd> watched(members_.size());
        while (!stopping_) {
            for (std::size_t i = 0; i < members_.size(); ++i) {
                keepUp(members_[i]);
                watched[i] = pollfd{members_[i].fd, POLLIN, 0};
            }
            if (poll(watched.data(), watched.size(), 20) <= 0) continue;
            for (std::size_t i = 0; i < members_.size(); ++i)
                if (watched[i].revents != 0) readOrDrop(members_[i]);
        }
    }

    // Connects a member that has no connection, and lets a slow one send its next line.
    void keepUp(Member& member) {
        if (member.fd < 0) {
            member.fd = connectFrom(member.address, port_);
            member.linesSent = 0;
            member.nextLine = Clock::now();
            if (member.fd < 0) ++unconnectable_;
            return;
        }
        if (!member.slow || Clock::now() < member.nextLine) return;
        const std::string line = member.linesSent == 0 ? "GET /scr/servertime.php HTTP/1.1\r\n"
                                                       : "X-Line-" + std::to_string(member.linesSent) + ": slow\r\n";
        if (send(member.fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
            ++member.linesSent;
            member.nextLine = Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(kSlowLineInterval));
        }
    }

    void readOrDrop(Member& member) {
        char buffer[512];
        const ssize_t n = recv(member.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EAGAIN) return;
        if (n > 0 && std::string_view(buffer, static_cast<std::size_t>(n)).rfind("HTTP/1.1 200", 0) == 0) ++answered_;
        ++(member.slow ? slowCutOffs_ : idleCutOffs_);
        close(member.fd);
        member.fd = -1;
    }

    int port_;
    std::vector<Member> members_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> idleCutOffs_{0}, slowCutOffs_{0}, answered_{0}, unconnectable_{0};
    std::thread thread_;
};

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

    std::vector<double> answerTimes;
    int late = 0;
    const int allowedLate = kRealRequests / 100;
    {
        Crowd crowd(port, idle, slow);
        // Let every slow client send its first lines and wait out a pause before the players come.
        std::this_thread::sleep_for(Seconds(kSlowLineInterval + 0.5));
        for (int i = 0; i < kRealRequests && late <= allowedLate; ++i) {
            auto took = askTime(port, kPlayerAddress, kAnswerLimit + 0.5);
            if (took) answerTimes.push_back(*took);
            if (!took || *took > kAnswerLimit) ++late;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::sort(answerTimes.begin(), answerTimes.end());
        std::cout << "crowd " << idle << " idle + " << slow << " slow; answered " << answerTimes.size() << " of "
                  << kRealRequests << " (" << late << " late or unanswered)";
        if (!answerTimes.empty())
            std::cout << "; median " << answerTimes[answerTimes.size() / 2] * 1000 << " ms, 99th percentile "
                      << answerTimes[answerTimes.size() * 99 / 100] * 1000 << " ms, slowest " << answerTimes.back() * 1000 << " ms";
        std::cout << "; cut off: " << crowd.cutOff(false) << " idle, " << crowd.cutOff(true) << " slow\n";

        EXPECT_LE(late, allowedLate) << "99 % of the players' requests are answered within " << kAnswerLimit << " s";
        // Every member of the crowd was dropped at least once, and no slow head got an answer.
        EXPECT_GE(crowd.cutOff(false), idle);
        EXPECT_GE(crowd.cutOff(true), slow);
        EXPECT_EQ(crowd.answered(), 0);
        EXPECT_EQ(crowd.unconnectable(), 0);
    }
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

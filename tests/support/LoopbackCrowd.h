#pragma once
// A crowd on loopback that holds a web server's connections: idle sockets that send nothing
// and slow clients that send one header line every 2 s, each reconnecting as soon as the
// server drops it; and a player's plain requests beside it. For the time server's load test
// and its bench.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/web/TimeText.h"

namespace dw::test::loopback {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kIdleSockets = 1000;
constexpr int kSlowClients = 300;
constexpr double kSlowLineInterval = 2.0;  // seconds between a slow client's lines
constexpr int kCrowdPerAddress = 8;        // under the server's per-client limit
constexpr const char* kPlayerAddress = "127.0.0.1";

inline double since(Clock::time_point start) { return Seconds(Clock::now() - start).count(); }

/// Raises this process's open-file limit to its ceiling (the server, started after, inherits
/// it) and returns the number of files it may open.
inline long raiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<long>(limit.rlim_cur);
}

/// A loopback address of its own for each group of the crowd: 127.1.x.y.
inline std::string crowdAddress(int member) {
    const int group = member / kCrowdPerAddress;
    return "127.1." + std::to_string(group / 250) + "." + std::to_string(group % 250 + 1);
}

inline sockaddr_in loopback(const std::string& address, int port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    return where;
}

/// A non-blocking connection from `from` to the server; -1 when no socket could be made.
inline int connectFrom(const std::string& from, int port) {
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
inline bool sendAll(int fd, const std::string& text, Clock::time_point deadline) {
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
inline std::string readToEnd(int fd, Clock::time_point deadline) {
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
inline std::optional<std::string> get(int port, const std::string& from, const std::string& path, double limit) {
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
inline std::optional<double> askTime(int port, const std::string& from, double limit) {
    const auto start = Clock::now();
    auto body = get(port, from, "/scr/servertime.php", limit);
    if (!body || !web::parseTimeText(*body)) return std::nullopt;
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

}  // namespace dw::test::loopback

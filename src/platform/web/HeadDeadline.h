#pragma once
// Closes a connection whose request head has not all come in within a deadline. An idle
// time-out alone lets a client that sends one byte a second hold its connection for ever;
// this bounds the whole head. A watcher thread shuts the late sockets down, and the server
// then closes them as it would any connection its client dropped.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace dw::web {

class HeadDeadline {
public:
    /// `seconds` for a connection's whole request head.
    explicit HeadDeadline(double seconds);
    ~HeadDeadline();
    HeadDeadline(const HeadDeadline&) = delete;
    HeadDeadline& operator=(const HeadDeadline&) = delete;

    void start();
    void stop();
    /// A connection (any key the server knows it by) was accepted on socket `fd`.
    void opened(const void* connection, int fd);
    /// Its request head is in: no deadline from now on.
    void headIn(const void* connection);
    /// It is closed: its socket may be reused, so it must not be shut down from here on.
    void closed(const void* connection);
    /// Connections shut down for a late head since the start.
    long cutOff() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Arrival {
        int fd;
        Clock::time_point deadline;
    };
    void watch();
    void shutDownLate(Clock::time_point now);

    const Clock::duration limit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::unordered_map<const void*, Arrival> waiting_;
    std::thread watcher_;
    bool stopping_ = false;
    long cutOff_ = 0;
};

}  // namespace dw::web

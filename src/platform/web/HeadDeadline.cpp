#include "platform/web/HeadDeadline.h"

#include <sys/socket.h>

namespace dw::web {

namespace {
/// How often the watcher looks: a late head is cut off within this of its deadline.
constexpr auto kLookEvery = std::chrono::milliseconds(200);
}  // namespace

HeadDeadline::HeadDeadline(double seconds)
    : limit_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))) {}

HeadDeadline::~HeadDeadline() { stop(); }

void HeadDeadline::start() {
    std::lock_guard lock(mutex_);
    if (watcher_.joinable()) return;
    stopping_ = false;
    watcher_ = std::thread([this] { watch(); });
}

void HeadDeadline::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    std::lock_guard lock(mutex_);
    waiting_.clear();
}

void HeadDeadline::opened(const void* connection, int fd) {
    std::lock_guard lock(mutex_);
    waiting_[connection] = {fd, Clock::now() + limit_};
}

void HeadDeadline::headIn(const void* connection) {
    std::lock_guard lock(mutex_);
    waiting_.erase(connection);
}

void HeadDeadline::closed(const void* connection) { headIn(connection); }

long HeadDeadline::cutOff() const {
    std::lock_guard lock(mutex_);
    return cutOff_;
}

void HeadDeadline::watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kLookEvery, [this] { return stopping_; })) shutDownLate(Clock::now());
}

// Called with the lock held, so a connection cannot be closed (and its socket number
// reused) between the look and the shutdown.
void HeadDeadline::shutDownLate(Clock::time_point now) {
    std::erase_if(waiting_, [&](const auto& entry) {
        if (entry.second.deadline > now) return false;
        ::shutdown(entry.second.fd, SHUT_RDWR);
        ++cutOff_;
        return true;
    });
}

}  // namespace dw::web

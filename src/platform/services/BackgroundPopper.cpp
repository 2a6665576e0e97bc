/*
 * Passes reminders from the game's thread to one worker through queue_, and the worker's text back
 * through reports_, both guarded by mutex_. show queues a copy and wakes the worker, which shows
 * one reminder at a time; passOnReports collects the text. stop ends the loop and joins the
 * thread, so text from the last round is there to collect afterwards.
 */
#include "platform/services/BackgroundPopper.h"

#include <ostream>
#include <sstream>

namespace dw::services {

BackgroundPopper::BackgroundPopper(MakePopper make) : worker_([this, make = std::move(make)] { work(make); }) {}

BackgroundPopper::~BackgroundPopper() { stop(); }

bool BackgroundPopper::show(const Notification& notification) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(notification);
    }
    wake_.notify_one();
    return true;
}

void BackgroundPopper::passOnReports(std::ostream& report) {
    // A flag seen late only leaves the text for a later call.
    if (!reported_.load(std::memory_order_acquire)) return;
    std::string reports;
    {
        std::lock_guard lock(mutex_);
        reports.swap(reports_);
        reported_.store(false, std::memory_order_relaxed);
    }
    if (!reports.empty()) report << reports;  // asked every frame; a stream write costs even when empty
}

void BackgroundPopper::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_one();
    // Joined once: the destructor's stop after an explicit one finds nothing to join.
    if (worker_.joinable()) worker_.join();
}

void BackgroundPopper::work(const MakePopper& make) {
    std::ostringstream said;
    std::unique_ptr<NotificationPopper> popper = make(said);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        Notification next = std::move(queue_.front());
        queue_.pop_front();
        // Released while showing, so show and passOnReports need not wait for the desktop.
        lock.unlock();
        if (popper) popper->show(next);
        std::string told = said.str();
        said.str("");
        lock.lock();
        keepReport(told);
    }
    lock.unlock();
    // Destroyed before said is read, so text its destructor writes is kept.
    popper.reset();  // on this thread, where it was made
    std::string told = said.str();
    std::lock_guard relock(mutex_);
    keepReport(told);
}

void BackgroundPopper::keepReport(const std::string& told) {
    if (told.empty()) return;
    reports_ += told;
    reported_.store(true, std::memory_order_release);
}

}  // namespace dw::services

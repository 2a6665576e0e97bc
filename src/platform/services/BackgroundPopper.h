#pragma once
// Shows reminders through another popper on a thread of its own, so a desktop that is slow
// to answer (the notification service is reached over D-Bus, and its calls wait for the
// answer) never holds a frame. The other popper is made, used and destroyed on that thread
// only; what it reports is handed back on the game's thread by passOnReports.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/DesktopNotifications.h"

namespace dw::services {

class BackgroundPopper final : public NotificationPopper {
public:
    /// Makes the popper that does the showing, given where it reports.
    using MakePopper = std::function<std::unique_ptr<NotificationPopper>(std::ostream& report)>;

    explicit BackgroundPopper(MakePopper make);
    /// Stops, as `stop` does.
    ~BackgroundPopper() override;
    BackgroundPopper(const BackgroundPopper&) = delete;
    BackgroundPopper& operator=(const BackgroundPopper&) = delete;

    /// Queues the reminder and returns at once: true, unless stopped.
    bool show(const Notification& notification) override;
    /// Writes to `report` what the showing popper has reported since the last call.
    void passOnReports(std::ostream& report);
    /// Drops the reminders not yet begun and waits for the one being shown, if any (at
    /// most the desktop's own time-out); then no more are shown.
    void stop();

private:
    void work(const MakePopper& make);
    /// Adds what the showing popper said to what the game's thread passes on; under the lock.
    void keepReport(const std::string& told);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Notification> queue_;
    std::string reports_;
    std::atomic<bool> reported_{false};  ///< reports_ holds something: asked every frame without the lock
    bool stopping_ = false;
    std::thread worker_;  ///< last, so it starts once everything above is made
};

}  // namespace dw::services

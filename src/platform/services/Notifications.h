#pragma once
// The local notification service: reminders scheduled to show once after a delay, whether
// or not the game is running, and a way to cancel every one not shown yet.
#include <cstdint>
#include <string>

namespace dw::services {

struct Notification {
    std::string title;
    std::string text;
    std::int64_t delaySeconds = 0;  ///< from the moment it is sent
    std::string smallIcon;          ///< icon resource names
    std::string largeIcon;
    std::string customData;  ///< handed back to the game when the player opens it
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    /// Makes the service ready; with `cancelPending`, every reminder not shown yet is dropped.
    virtual void initialise(bool cancelPending) = 0;
    virtual void send(const Notification& notification) = 0;
};

}  // namespace dw::services

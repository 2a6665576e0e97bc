#pragma once
// Local notifications on the desktop. The schedule is kept in the game's save (a JSON list
// under its own key), so it survives a quit; a reminder that falls due while the game runs
// (in the background: the schedule is emptied whenever the player comes back) is shown
// through the desktop's notification service. A desktop without one keeps the schedule
// and says so once. `dicewall --reminders` lists what is pending.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Notifications.h"

namespace dw::store {
class Prefs;
}

namespace dw::services {

/// The picture file (a PNG, absolute path) of each icon name the reminders carry.
using IconFiles = std::map<std::string, std::string, std::less<>>;

/// Puts one notification on the screen; false when it could not. Its icons are files (an
/// empty one: no icon).
class NotificationPopper {
public:
    virtual ~NotificationPopper() = default;
    virtual bool show(const Notification& notification) = 0;
};

/// The desktop's notification service over D-Bus (libnotify): the small icon is the
/// application's icon, the large one the notification's picture. Its calls wait for the
/// desktop's answer, so the game runs it on a thread of its own (BackgroundPopper).
std::unique_ptr<NotificationPopper> makeDesktopPopper(std::ostream& report);

struct PendingReminder {
    std::int64_t due = 0;  ///< seconds since 1970, UTC
    Notification notification;
};

class DesktopNotifications final : public NotificationService {
public:
    using Clock = std::function<std::int64_t()>;  ///< seconds since 1970, UTC
    /// Gives the icon files; asked once, as the first reminder shows.
    using IconSource = std::function<IconFiles()>;

    /// `popper` (none: nothing is shown) must outlive the service; it is given each due
    /// reminder with its icon names turned into the files of `icons` (no file: no icon).
    DesktopNotifications(store::Prefs& save, Clock clock, NotificationPopper* popper, std::ostream& report,
                         IconFiles icons = {});
    DesktopNotifications(store::Prefs& save, Clock clock, NotificationPopper* popper, std::ostream& report,
                         IconSource icons);

    void initialise(bool cancelPending) override;
    void send(const Notification& notification) override;

    /// Shows every reminder whose moment has come and drops it from the schedule.
    void deliverDue();
    const std::vector<PendingReminder>& pending() const { return pending_; }

    /// The schedule kept in a save; a damaged one reads as empty, with a line on `report`.
    static std::vector<PendingReminder> readSchedule(store::Prefs& save, std::ostream& report);

private:
    void saveSchedule();
    Notification withIconFiles(Notification notification);

    store::Prefs& save_;
    Clock clock_;
    NotificationPopper* popper_;
    IconSource iconSource_;
    std::optional<IconFiles> icons_;
    std::vector<PendingReminder> pending_;
};

/// The wall clock, in seconds since 1970.
std::int64_t systemSeconds();

}  // namespace dw::services

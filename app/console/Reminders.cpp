/*
 * Reads the notification schedule out of the save, sorts it by due time and prints each entry with
 * its UTC time and the minutes left. A save that cannot be opened gives exit code 1, while an
 * empty schedule is a success with its own message.
 */
#include "console/Reminders.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <iostream>

#include "platform/services/DesktopNotifications.h"
#include "platform/store/GuardedPrefs.h"

namespace dw::app {

namespace {
std::string utcText(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}
}  // namespace

int listReminders(const Settings& settings, std::ostream& out) {
    store::SaveFiles save = store::openSave({settings.dataDir, settings.storeKey}, std::cerr);
    if (!save.prefs) return 1;
    auto schedule = services::DesktopNotifications::readSchedule(*save.prefs, std::cerr);
    // The stable sort keeps reminders due in the same second in their stored order.
    std::stable_sort(schedule.begin(), schedule.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    if (schedule.empty()) {
        out << "no reminders pending\n";
        return 0;
    }
    out << schedule.size() << (schedule.size() == 1 ? " reminder" : " reminders") << " pending\n";
    std::int64_t now = services::systemSeconds();
    for (const auto& r : schedule) {
        const services::Notification& n = r.notification;
        // Adding 59 rounds part minutes up: 61 s left gives 120 / 60 = 2 min, and 3700 s gives 62,
        // printed as 1 h 2 min. An overdue reminder is held at 0.
        std::int64_t minutes = std::max<std::int64_t>(0, (r.due - now + 59) / 60);
        out << utcText(r.due) << " (in " << minutes / 60 << " h " << minutes % 60 << " min)  " << n.title << "  " << n.text
            << "  [" << n.smallIcon << ", " << n.largeIcon << ", " << n.customData << "]\n";
    }
    return 0;
}

}  // namespace dw::app

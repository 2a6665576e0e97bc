#include "platform/services/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/services/ServiceKeys.h"
#include "platform/store/GuardedPrefs.h"

namespace dw::services {

namespace {
using nlohmann::json;

json toJson(const PendingReminder& r) {
    const Notification& n = r.notification;
    return {{"due", r.due}, {"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"customData", n.customData}};
}

PendingReminder fromJson(const json& j) {
    PendingReminder r;
    r.due = j.at("due").get<std::int64_t>();
    Notification& n = r.notification;
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    n.customData = j.at("customData").get<std::string>();
    return r;
}

/// True when this session has a message bus a notification service could answer on.
bool sessionBusPresent() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

/// A file path as the desktop's notification service takes a picture: a file:// address.
std::string fileAddress(const std::string& file) {
    if (file.empty()) return {};
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    std::string address = uri ? uri : "";
    g_free(uri);
    return address;
}

class LibnotifyPopper final : public NotificationPopper {
public:
    explicit LibnotifyPopper(std::ostream& report) : report_(report) {}
    ~LibnotifyPopper() override {
        if (started_) notify_uninit();
    }

    bool show(const Notification& n) override {
        if (!ready()) return false;
        std::string icon = fileAddress(n.smallIcon), picture = fileAddress(n.largeIcon);
        NotifyNotification* shown =
            notify_notification_new(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
        if (!picture.empty()) notify_notification_set_hint_string(shown, "image-path", picture.c_str());
        notify_notification_set_hint_string(shown, "x-dicewall-data", n.customData.c_str());
        GError* error = nullptr;
        bool ok = notify_notification_show(shown, &error);
        if (!ok) {
            tellOnce(std::string("the desktop did not show a reminder: ") + (error ? error->message : "no reason given"));
            if (error) g_error_free(error);
        }
        g_object_unref(shown);
        return ok;
    }

private:
    bool ready() {
        if (started_ || failed_) return started_;
        if (sessionBusPresent() && notify_init("dicewall")) started_ = true;
        else failed_ = true;
        if (failed_) tellOnce("no desktop notification service; reminders stay scheduled but are not shown");
        return started_;
    }
    void tellOnce(const std::string& message) {
        if (told_) return;
        told_ = true;
        report_ << "dicewall: " << message << "\n";
    }

    std::ostream& report_;
    bool started_ = false, failed_ = false, told_ = false;
};
}  // namespace

std::unique_ptr<NotificationPopper> makeDesktopPopper(std::ostream& report) {
    return std::make_unique<LibnotifyPopper>(report);
}

std::int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

DesktopNotifications::DesktopNotifications(store::Prefs& save, Clock clock, NotificationPopper* popper, std::ostream& report,
                                           IconFiles icons)
    : save_(save), clock_(std::move(clock)), popper_(popper), icons_(std::move(icons)), pending_(readSchedule(save, report)) {}

std::vector<PendingReminder> DesktopNotifications::readSchedule(store::Prefs& save, std::ostream& report) {
    std::string text = keys::reminderSchedule.read(save);
    if (text.empty()) return {};
    try {
        std::vector<PendingReminder> schedule;
        json root = json::parse(text);
        for (const json& entry : root.at("pending")) schedule.push_back(fromJson(entry));
        return schedule;
    } catch (const json::exception& e) {
        report << "dicewall: the saved reminder schedule is damaged (" << e.what() << "); it is dropped\n";
        return {};
    }
}

void DesktopNotifications::initialise(bool cancelPending) {
    if (!cancelPending || pending_.empty()) return;
    pending_.clear();
    saveSchedule();
}

void DesktopNotifications::send(const Notification& notification) {
    pending_.push_back({clock_() + notification.delaySeconds, notification});
    saveSchedule();
}

void DesktopNotifications::deliverDue() {
    std::int64_t now = clock_();
    auto due = [now](const PendingReminder& r) { return r.due <= now; };
    if (std::none_of(pending_.begin(), pending_.end(), due)) return;
    for (const PendingReminder& r : pending_)
        if (due(r) && popper_) popper_->show(withIconFiles(r.notification));
    std::erase_if(pending_, due);
    saveSchedule();
}

Notification DesktopNotifications::withIconFiles(Notification notification) const {
    auto fileOf = [this](const std::string& name) {
        auto found = icons_.find(name);
        return found == icons_.end() ? std::string() : found->second;
    };
    notification.smallIcon = fileOf(notification.smallIcon);
    notification.largeIcon = fileOf(notification.largeIcon);
    return notification;
}

void DesktopNotifications::saveSchedule() {
    json list = json::array();
    for (const PendingReminder& r : pending_) list.push_back(toJson(r));
    keys::reminderSchedule.write(save_, json{{"pending", list}}.dump());
}

}  // namespace dw::services

/*
 * Keeps reminders as a list with absolute due times, mirrored as JSON in the save, and hands those
 * that fall due to a popper. The constructors load the list left by an earlier run; send(),
 * initialise() and deliverDue() change it in memory and then write it back whole. Icon names stay
 * names in the schedule and become files just before a reminder is shown. The libnotify popper
 * opens its library at the first show() and remembers success or failure, so later calls neither
 * load nor start it again.
 */
#include "platform/services/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "platform/files/SharedLibrary.h"
#include "platform/services/ServiceKeys.h"
#include "platform/store/GuardedPrefs.h"

namespace dw::services {

namespace {
using nlohmann::json;

// The delay is not stored: the due time already includes it, and a reminder read back has a delay
// of 0.
json toJson(const PendingReminder& r) {
    const Notification& n = r.notification;
    return {{"due", r.due}, {"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"customData", n.customData}};
}

// A missing field or one of the wrong type throws a json exception, which readSchedule() catches.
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
    // A set address is taken as enough, without connecting; otherwise the socket named "bus" in
    // the runtime directory is looked for.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // The overload with an error code returns false on a file system error instead of throwing.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

/// libnotify's calls, opened as the first reminder shows: a game that shows none never loads
/// it (nor GLib and D-Bus under it).
struct Libnotify {
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) newNotification = nullptr;
    decltype(&notify_notification_set_hint_string) setHint = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_filename_to_uri) fileUri = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_error_free) freeError = nullptr;

    /// Null when the library (or one of its calls) is missing.
    static const Libnotify* open() {
        // Loaded once per process, and a failed load is remembered too, so a desktop without the
        // library is not searched again at each reminder.
        static const std::optional<Libnotify> opened = load();
        return opened ? &*opened : nullptr;
    }

private:
    static std::optional<Libnotify> load() {
        files::SharedLibrary library("libnotify.so.4");
        Libnotify l;
        library.bind(l.init, "notify_init");
        library.bind(l.uninit, "notify_uninit");
        library.bind(l.newNotification, "notify_notification_new");
        library.bind(l.setHint, "notify_notification_set_hint_string");
        library.bind(l.show, "notify_notification_show");
        library.bind(l.unref, "g_object_unref");
        library.bind(l.fileUri, "g_filename_to_uri");
        library.bind(l.free, "g_free");
        library.bind(l.freeError, "g_error_free");
        // All or nothing: callers use every pointer without checking it.
        if (library.complete()) return l;
        return std::nullopt;
    }
};

/// A file path as the desktop's notification service takes a picture: a file:// address.
std::string fileAddress(const Libnotify& lib, const std::string& file) {
    if (file.empty()) return {};
    // GLib returns null for a path that is not absolute; the address is then empty and the picture
    // is left out.
    gchar* uri = lib.fileUri(file.c_str(), nullptr, nullptr);
    std::string address = uri ? uri : "";
    // The string belongs to GLib's allocator, so it is copied first and released with g_free,
    // which accepts null.
    lib.free(uri);
    return address;
}

// Holds one libnotify session, started by the first show() and closed by the destructor. The
// report stream is kept by reference and must outlive it.
class LibnotifyPopper final : public NotificationPopper {
public:
    explicit LibnotifyPopper(std::ostream& report) : report_(report) {}
    ~LibnotifyPopper() override {
        // lib_ is set whenever started_ is true, and uninit must pair with an init that succeeded.
        if (started_) lib_->uninit();
    }

    bool show(const Notification& n) override {
        if (!ready()) return false;
        const Libnotify& lib = *lib_;
        std::string icon = fileAddress(lib, n.smallIcon), picture = fileAddress(lib, n.largeIcon);
        NotifyNotification* shown = lib.newNotification(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
        if (!picture.empty()) lib.setHint(shown, "image-path", picture.c_str());
        lib.setHint(shown, "x-dicewall-data", n.customData.c_str());
        GError* error = nullptr;
        bool ok = lib.show(shown, &error);
        if (!ok) {
            // The message is copied into the string before the error that owns it is freed below.
            tellOnce(std::string("the desktop did not show a reminder: ") + (error ? error->message : "no reason given"));
            if (error) lib.freeError(error);
        }
        // Drops this side's reference only; the notification already handed to the desktop stays
        // up.
        lib.unref(shown);
        return ok;
    }

private:
    bool ready() {
        // The first attempt decides for the life of the object; a failure is not tried again.
        if (started_ || failed_) return started_;
        // The order matters: without a session bus the library is never loaded, and init is called
        // only on a library that opened.
        if (sessionBusPresent() && (lib_ = Libnotify::open()) && lib_->init("dicewall")) started_ = true;
        else failed_ = true;
        if (failed_) tellOnce("no desktop notification service; reminders stay scheduled but are not shown");
        return started_;
    }
    // One line in all, whatever the cause: after the first message, a different failure is silent.
    void tellOnce(const std::string& message) {
        if (told_) return;
        told_ = true;
        report_ << "dicewall: " << message << "\n";
    }

    std::ostream& report_;
    const Libnotify* lib_ = nullptr;
    bool started_ = false, failed_ = false, told_ = false;
};
}  // namespace

std::unique_ptr<NotificationPopper> makeDesktopPopper(std::ostream& report) {
    return std::make_unique<LibnotifyPopper>(report);
}

// Wall time rather than a steady clock, because due times are saved and compared again in later
// runs.
std::int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The given icons count as loaded even when the map is empty, so no source is ever asked.
DesktopNotifications::DesktopNotifications(store::Prefs& save, Clock clock, NotificationPopper* popper, std::ostream& report,
                                           IconFiles icons)
    : save_(save), clock_(std::move(clock)), popper_(popper), icons_(std::move(icons)), pending_(readSchedule(save, report)) {}

// icons_ stays unset here, which makes withIconFiles() ask the source at the first reminder shown.
DesktopNotifications::DesktopNotifications(store::Prefs& save, Clock clock, NotificationPopper* popper, std::ostream& report,
                                           IconSource icons)
    : save_(save), clock_(std::move(clock)), popper_(popper), iconSource_(std::move(icons)), pending_(readSchedule(save, report)) {}

// One bad entry drops the whole list, not just itself. The damaged text stays in the save until
// the next saveSchedule().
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
    // With the clock at 1000 and a delay of 3600, the reminder is due at 4600, however often the
    // game restarts in between. A delay of zero is due at the next deliverDue().
    pending_.push_back({clock_() + notification.delaySeconds, notification});
    saveSchedule();
}

// Asked every frame: an empty schedule does not read the clock.
void DesktopNotifications::deliverDue() {
    if (pending_.empty()) return;
    // Read once for all the passes below: with a fresh reading in each, a reminder falling due
    // between them could be erased without being shown.
    std::int64_t now = clock_();
    auto due = [now](const PendingReminder& r) { return r.due <= now; };
    // Leaves before the write below, so waiting reminders do not cause a save every frame.
    if (std::none_of(pending_.begin(), pending_.end(), due)) return;
    for (const PendingReminder& r : pending_)
        if (due(r) && popper_) popper_->show(withIconFiles(r.notification));
    std::erase_if(pending_, due);
    saveSchedule();
}

// Works on its own copy, so the schedule keeps the icon names. A name with no file becomes empty,
// meaning no icon.
Notification DesktopNotifications::withIconFiles(Notification notification) {
    if (!icons_) icons_ = iconSource_ ? iconSource_() : IconFiles{};
    auto fileOf = [this](const std::string& name) {
        auto found = icons_->find(name);
        return found == icons_->end() ? std::string() : found->second;
    };
    notification.smallIcon = fileOf(notification.smallIcon);
    notification.largeIcon = fileOf(notification.largeIcon);
    return notification;
}

void DesktopNotifications::saveSchedule() {
    json list = json::array();
    for (const PendingReminder& r : pending_) list.push_back(toJson(r));
    // The key "pending" is the one readSchedule() looks up. Texts must be valid UTF-8, as dump()
    // throws on anything else.
    keys::reminderSchedule.write(save_, json{{"pending", list}}.dump());
}

}  // namespace dw::services

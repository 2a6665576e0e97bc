// Reminders on a desktop: a notification service of the test's own on a private session
// bus gets each due reminder as the desktop notification protocol has it (the small icon
// as the application's icon, the large one as the picture, both the game's painted files),
// and a service that refuses is told once while the game goes on.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/services/BackgroundPopper.h"
#include "platform/store/GuardedPrefs.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "window/ReminderIcons.h"

namespace dw::test {
namespace {

constexpr ChildProcess::Seconds kPatience{30};  ///< a guard against a hung bus, not a speed goal

// GDBus checks each incoming call against this description before it reaches answer(), so the
// argument types there can be relied on. In Notify, counting from 0, arguments 2, 3 and 4 are
// strings and argument 6 is the dictionary of hints.
constexpr const char* kProtocol = R"(<node><interface name='org.freedesktop.Notifications'>
  <method name='GetCapabilities'><arg type='as' direction='out'/></method>
  <method name='Notify'>
    <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
    <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
    <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
  </method>
  <method name='CloseNotification'><arg type='u' direction='in'/></method>
  <method name='GetServerInformation'>
    <arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>
  </method>
</interface></node>)";

// What one Notify call carried. answer() fills it by position, so the order of the fields matters;
// next() returns it empty when nothing came.
struct Received {
    std::string appIcon, summary, body, imagePath, data;
    bool refused = false;
};

/// A desktop notification service on the bus at `address`, answering on a thread of its own.
class TestDesktop {
public:
    // Waits until serve() has settled whether the name was taken. That wait also makes loop_,
    // context_ and owned_, written on the other thread, safe to read here without a lock.
    explicit TestDesktop(const std::string& address) : thread_([this, address] { serve(address); }) { ready_.get_future().wait(); }
    // The join comes before the unrefs because serve() still uses the loop and the context until
    // it returns.
    ~TestDesktop() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    bool owned() const { return owned_; }
    // Atomic because the test's thread sets it while the service's thread reads it in answer().
    void refuse() { refusing_ = true; }
    /// The next notification the service got, shown or refused (waits for it).
    Received next() {
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping, so a notification that came before this call is
        // found at once and a spurious wake-up is ignored.
        bool came = arrived_.wait_for(lock, kPatience, [this] { return !got_.empty(); });
        EXPECT_TRUE(came) << "the desktop got no notification";
        if (!came) return {};
        Received first = got_.front();
        got_.pop_front();
        return first;
    }

private:
    // The string belongs to the child value, so it is copied before the reference is dropped.
    static std::string text(GVariant* parameters, int index) {
        GVariant* child = g_variant_get_child_value(parameters, static_cast<gsize>(index));
        std::string value = g_variant_get_string(child, nullptr);
        g_variant_unref(child);
        return value;
    }
    // Looks the name up in Notify's dictionary of hints. "&s" borrows the text from the
    // dictionary, hence the copy before the unref; a hint that is absent or not a string gives an
    // empty text.
    static std::string hint(GVariant* parameters, const char* name) {
        GVariant* hints = g_variant_get_child_value(parameters, 6);
        const char* value = nullptr;
        std::string found = g_variant_lookup(hints, name, "&s", &value) && value ? value : "";
        g_variant_unref(hints);
        return found;
    }
    // The plain function GDBus calls. `self` is the pointer given at registration, and leads back
    // to the member overload.
    static void answer(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* call, gpointer self) {
        static_cast<TestDesktop*>(self)->answer(method, parameters, call);
    }
    void answer(const std::string& method, GVariant* parameters, GDBusMethodInvocation* call) {
        if (method == "GetCapabilities") {
            // The "^as" format takes a null-terminated array, so the last entry must stay.
            const gchar* capabilities[] = {"body", "icon-static", nullptr};
            g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", capabilities));
        } else if (method == "GetServerInformation") {
            g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "test desktop", "dicewall", "1", "1.2"));
        } else if (method == "CloseNotification") {
            g_dbus_method_invocation_return_value(call, nullptr);
        } else {
            // The arguments are copied out first, because replying hands the invocation, which
            // holds them, back to GDBus.
            Received got{text(parameters, 2), text(parameters, 3), text(parameters, 4), hint(parameters, "image-path"),
                         hint(parameters, "x-dicewall-data"), refusing_};
            // The message given here is the text the test later looks for in the game's report.
            if (refusing_) g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.DBus.Error.Failed", "too many notifications");
            else g_dbus_method_invocation_return_value(call, g_variant_new("(u)", 1u));
            std::lock_guard lock(mutex_);
            got_.push_back(got);
            arrived_.notify_one();
        }
    }

    void serve(const std::string& address) {
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, false);
        // Calls on a registered object are dispatched in the context that was the thread's default
        // at registration. Without this push they would go to the global default context, which
        // this loop does not run.
        g_main_context_push_thread_default(context_);
        auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
        GDBusNodeInfo* protocol = g_dbus_node_info_new_for_xml(kProtocol, nullptr);
        if (bus && protocol) {
            static const GDBusInterfaceVTable vtable{&TestDesktop::answer, nullptr, nullptr, {}};
            // The object is registered before the name is requested, so a client that finds the
            // name owned also finds something to answer it.
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", protocol->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                          "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
                                                          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            // A failed request gives a null reply; owned_ then stays false and the test stops at
            // its assertion.
            owned_ = reply != nullptr;
            if (reply) g_variant_unref(reply);
        }
        // Reached on failure too, or the constructor would wait forever; it must precede the loop,
        // which blocks until the destructor quits it.
        ready_.set_value();
        if (owned_) g_main_loop_run(loop_);
        if (protocol) g_dbus_node_info_unref(protocol);
        if (bus) g_object_unref(bus);
        g_main_context_pop_thread_default(context_);
    }

    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::promise<void> ready_;
    // Needs no atomic: written before ready_ is set, and read by the test only after the
    // constructor has waited for it.
    bool owned_ = false;
    std::atomic<bool> refusing_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Received> got_;
    std::thread thread_;  ///< last, so it starts once everything above is made
};

TEST(DesktopNotifications, ADueReminderReachesTheDesktopWithTheGamesIconsAndARefusalIsToldOnce) {
    if (findProgram("dbus-daemon").empty()) GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup.sh installs it)";
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--print-address=1"});
    auto address = bus.readLine(kPatience);
    ASSERT_TRUE(address && !address->empty()) << "the private bus did not start";
    // Must be set before the popper first connects, as GLib looks the address up when it opens the
    // session bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);  // libnotify's session bus
    TestDesktop desktop(*address);
    ASSERT_TRUE(desktop.owned()) << "the test desktop did not take the notification service's name";

    TempDir dir;
    std::ostringstream report;
    services::IconFiles icons = app::cacheReminderIcons(dir.path() / "icons", report);
    ASSERT_EQ(icons.size(), 2u) << report.str();
    store::SaveFiles save = store::openMemorySave();
    // The reminders' clock, moved by hand: a reminder sent at 1767225600 with a delay of 3600 is
    // due at 1767229200, exactly where the first step puts it.
    std::int64_t now = 1767225600;
    services::BackgroundPopper popper(services::makeDesktopPopper);
    services::DesktopNotifications reminders(
        *save.prefs, [&] { return now; }, &popper, report, icons);
    services::Notification n{"My Commander!", "It's time to collect offline income!", 3600, "small_icon", "large_icon", "Notification"};
    reminders.send(n);
    reminders.send(n);
    now += 3600;
    reminders.deliverDue();

    Received got = desktop.next();
    EXPECT_FALSE(got.refused);
    EXPECT_EQ(got.summary, "My Commander!");
    EXPECT_EQ(got.body, "It's time to collect offline income!");
    EXPECT_EQ(got.appIcon, "file://" + icons.at("small_icon"));
    EXPECT_EQ(got.imagePath, "file://" + icons.at("large_icon"));
    EXPECT_EQ(got.data, "Notification");
    // Taken off the queue so that the refusals checked below are not mistaken for it. Both shown
    // reminders have also been answered by now, so refuse() cannot touch them.
    desktop.next();  // the second one

    desktop.refuse();
    reminders.send(n);
    reminders.send(n);
    now += 3600;
    reminders.deliverDue();
    // A refused reminder is not kept for another try.
    EXPECT_TRUE(reminders.pending().empty());
    EXPECT_TRUE(desktop.next().refused);
    EXPECT_TRUE(desktop.next().refused);
    popper.stop();  // waits for the answer to the last
    // Only after stop(), so that both refusals have been handled and a second report would be
    // seen.
    popper.passOnReports(report);
    std::string told = report.str();
    auto first = told.find("the desktop did not show a reminder: ");
    ASSERT_NE(first, std::string::npos) << told;
    EXPECT_NE(told.find("too many notifications", first), std::string::npos) << told;
    // Searching from one past the first match finds only a repeat: two refusals must leave one
    // line.
    EXPECT_EQ(told.find("the desktop did not show a reminder", first + 1), std::string::npos) << "told twice: " << told;
}

}  // namespace
}  // namespace dw::test

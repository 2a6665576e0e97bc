// Reminders shown off the game's thread: a desktop that takes its time to answer holds
// neither the caller nor the game, the reminders come in order, and what the desktop said
// is handed back only on the caller's thread.
#include <gtest/gtest.h>

#include <future>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/services/BackgroundPopper.h"

namespace dw::test {
namespace {

/// A desktop that answers only when the test lets it: each show waits for its release.
struct HeldDesktop {
    std::promise<std::thread::id> entered;  ///< set by the first show, with the thread it ran on
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::string> shown;
    std::promise<void> allShown;
    size_t expected = 0;

    services::BackgroundPopper::MakePopper maker() {
        return [this](std::ostream& report) { return std::make_unique<Popper>(*this, report); };
    }

    struct Popper : services::NotificationPopper {
        Popper(HeldDesktop& held, std::ostream& said) : desktop(held), report(said) {}
        bool show(const services::Notification& n) override {
            if (desktop.shown.empty()) desktop.entered.set_value(std::this_thread::get_id());
            desktop.released.wait();
            desktop.shown.push_back(n.text);
            report << "shown " << n.text << "\n";
            if (desktop.shown.size() == desktop.expected) desktop.allShown.set_value();
            return true;
        }
        HeldDesktop& desktop;
        std::ostream& report;
    };
};

services::Notification reminder(std::string text) {
    services::Notification n;
    n.title = "My Commander!";
    n.text = std::move(text);
    return n;
}

TEST(BackgroundPopper, ADesktopThatHangsHoldsNotTheCallerAndTheRemindersComeInOrder) {
    HeldDesktop desktop;
    desktop.expected = 3;
    services::BackgroundPopper popper(desktop.maker());
    // The desktop does not answer the first: the caller goes on all the same.
    EXPECT_TRUE(popper.show(reminder("first")));
    EXPECT_TRUE(popper.show(reminder("second")));
    EXPECT_TRUE(popper.show(reminder("third")));
    EXPECT_NE(desktop.entered.get_future().get(), std::this_thread::get_id());
    EXPECT_TRUE(desktop.shown.empty());
    desktop.release.set_value();
    desktop.allShown.get_future().wait();
    EXPECT_EQ(desktop.shown, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(BackgroundPopper, WhatTheDesktopSaysComesBackOnlyWhenPassedOn) {
    HeldDesktop desktop;
    desktop.expected = 1;
    services::BackgroundPopper popper(desktop.maker());
    popper.show(reminder("first"));
    desktop.entered.get_future().wait();
    std::ostringstream report;
    popper.passOnReports(report);
    EXPECT_EQ(report.str(), "");  // still being shown
    desktop.release.set_value();
    popper.stop();  // waits for the one being shown
    popper.passOnReports(report);
    EXPECT_EQ(report.str(), "shown first\n");
    popper.passOnReports(report);
    EXPECT_EQ(report.str(), "shown first\n");  // told once
    EXPECT_FALSE(popper.show(reminder("after the stop")));
    EXPECT_EQ(desktop.shown, std::vector<std::string>{"first"});
}

TEST(BackgroundPopper, StoppingDropsTheRemindersNotYetBegun) {
    HeldDesktop desktop;
    services::BackgroundPopper popper(desktop.maker());
    popper.show(reminder("first"));
    popper.show(reminder("second"));
    desktop.entered.get_future().wait();
    std::thread stopper([&] { popper.stop(); });
    // stop() has dropped "second" once it holds; release the desktop only then.
    while (popper.show(reminder("late"))) std::this_thread::yield();
    desktop.release.set_value();
    stopper.join();
    EXPECT_EQ(desktop.shown, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace dw::test

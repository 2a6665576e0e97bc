// Reminders: leaving the game schedules the fixed series of 33 in the player's language,
// returning cancels them; the schedule is kept in the save and shown by the desktop when a
// reminder falls due.
#include <fstream>
#include <sstream>

#include "services/PushNotification.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// Sends the game away, brings it back, quits it or restarts it by commands, moves the wall clock
// by hand, and compares the pending reminders with a series built here. Due times are seconds of
// that clock, counted from the departure. The tests of the asset write a small file and read it
// directly, and get either a list of notifications or a problem. These two texts also serve as
// marks: the Russian test tells the kinds of reminder apart by which constant an entry points to.
constexpr const char* kOffline = "It's time to collect offline income!";
constexpr const char* kPassive = "It's time to collect passive income!";

// One expected reminder: the hours after the departure and the English text.
struct Expected {
    std::int64_t hours;
    const char* text;
};

// Ten entries are written out, the loop adds 22 (every 24 hours from 192 to 696) and the last one
// comes at 720, which makes 33.
std::vector<Expected> theSeries() {
    // clang-format off
    std::vector<Expected> series{{1, kOffline},  {24, kPassive},  {25, kOffline},  {26, kPassive},  {48, kOffline},
                                 {72, kPassive}, {96, kOffline},  {120, kPassive}, {144, kOffline}, {168, kPassive}};
    // clang-format on
    for (std::int64_t hours = 192; hours <= 696; hours += 24) series.push_back({hours, kPassive});
    series.push_back({720, kOffline});
    return series;
}

TEST(Reminders, LeavingTheGameSchedulesTheThirtyThreeRemindersInOrder) {
    Harness h;
    h.run("app blur");
    const auto& pending = h.game().notifications().pending();
    std::vector<Expected> series = theSeries();
    ASSERT_EQ(series.size(), 33u);
    // Stops the test if the lengths differ, since the loop uses one index for both lists.
    ASSERT_EQ(pending.size(), series.size());
    for (size_t i = 0; i < series.size(); ++i) {
        SCOPED_TRACE("reminder " + std::to_string(i + 1));
        const services::Notification& n = pending[i].notification;
        // Hours become seconds: the third reminder, at 25 hours, is due 90,000 seconds after the
        // departure.
        EXPECT_EQ(pending[i].due, h.wallSeconds + series[i].hours * 3600);
        EXPECT_EQ(n.title, "My Commander!");
        EXPECT_EQ(n.text, series[i].text);
        EXPECT_EQ(n.smallIcon, "small_icon");
        EXPECT_EQ(n.largeIcon, "large_icon");
        EXPECT_EQ(n.customData, "Notification");
    }
}

TEST(Reminders, AGameInRussianSchedulesTheSameSeriesInRussian) {
    Harness::Options options;
    options.language = "ru";
    Harness h(options);
    h.run("app blur");
    const auto& pending = h.game().notifications().pending();
    std::vector<Expected> series = theSeries();
    ASSERT_EQ(pending.size(), series.size());
    for (size_t i = 0; i < series.size(); ++i) {
        SCOPED_TRACE("reminder " + std::to_string(i + 1));
        EXPECT_EQ(pending[i].due, h.wallSeconds + series[i].hours * 3600);
        EXPECT_EQ(pending[i].notification.title, "Мой командир!");
        // This compares pointers, not letters. It works because the series is filled with the
        // constants themselves; an entry with its own copy of the text would be taken for the
        // other kind.
        EXPECT_EQ(pending[i].notification.text,
                  series[i].text == kOffline ? "Пора забрать доход офлайн!" : "Пора забрать пассивный доход!");
        EXPECT_EQ(pending[i].notification.largeIcon, "large_icon");
    }
}

TEST(Reminders, WhatATranslationLacksIsWrittenInEnglish) {
    TempDir dir;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before it is read below. The Russian part has only text a; the title and text b
    // are left out on purpose.
    std::ofstream(dir.path() / "reminders.json") << R"({"title": "Hello", "texts": {"a": "Come back", "b": "Collect"},
        "translations": {"ru": {"texts": {"a": "Вернитесь"}}},
        "smallIcon": "s", "largeIcon": "l", "customData": "d",
        "schedule": [{"hours": 1, "text": "a"}, {"hours": 2, "text": "b"}]})";
    // Russian has a partial translation, so each missing piece is replaced on its own; German has
    // none, so everything comes in English.
    for (const char* language : {"ru", "de"}) {
        SCOPED_TRACE(language);
        auto read = readReminderSeries(dir.path() / "reminders.json", language);
        ASSERT_TRUE(std::holds_alternative<std::vector<services::Notification>>(read));
        const auto& series = std::get<std::vector<services::Notification>>(read);
        ASSERT_EQ(series.size(), 2u);
        EXPECT_EQ(series[0].title, "Hello");
        EXPECT_EQ(series[0].text, std::string(language) == "ru" ? "Вернитесь" : "Come back");
        EXPECT_EQ(series[1].text, "Collect");
    }
}

TEST(Reminders, ComingBackCancelsThemAndSoDoesTheNextStart) {
    Harness h;
    h.run("app blur");
    h.wallSeconds += 600;
    h.run("app focus");
    EXPECT_TRUE(h.game().notifications().pending().empty());
    // A departure followed by a quit leaves all 33 pending; it is the next start of the main scene
    // that cancels them.
    h.run("app blur\napp quit");
    EXPECT_EQ(h.game().notifications().pending().size(), 33u);  // quitting keeps them
    h.restart();
    EXPECT_TRUE(h.game().notifications().pending().empty());
    // The clock has moved by only 600 seconds and the first reminder needs 3600, so none was shown
    // before the cancelling.
    EXPECT_TRUE(h.reminders.shown.empty());
}

// One series at a time, counted from the last departure, however the departures come.
TEST(Reminders, OneSeriesIsPendingAtATime) {
    struct Case {
        // Names the case in a failure message.
        const char* guards;
        const char* departures;
    };
    for (Case c : {Case{"two focus losses in a row", "app blur\napp blur"},
                   Case{"a focus loss, a pause and another focus loss", "app blur\napp pause\napp resume\napp blur"},
                   Case{"a departure, a return and a departure", "app blur\napp focus\napp blur"}}) {
        SCOPED_TRACE(c.guards);
        Harness h;
        // Every case starts with a series already pending from 600 seconds earlier, which the new
        // departures must replace.
        h.run("app blur");
        h.wallSeconds += 600;
        h.run(c.departures);
        const auto& pending = h.game().notifications().pending();
        ASSERT_EQ(pending.size(), theSeries().size());
        // The first reminder counts from the later departure: 4200 seconds after the first one,
        // not 3600. A series added to the old one would also have failed the size check, with 66
        // entries.
        EXPECT_EQ(pending.front().due, h.wallSeconds + 3600);
    }
}

TEST(Reminders, AReminderThatFallsDueWhileTheGameIsAwayIsShownOnce) {
    Harness h;
    h.run("app blur");
    // One second short of the first hour, so nothing may be shown yet.
    h.wallSeconds += 3600 - 1;
    h.frames(1);
    EXPECT_TRUE(h.reminders.shown.empty());
    h.wallSeconds += 1;
    // The second frame checks that a shown reminder has left the list and is not shown again.
    h.frames(2);
    ASSERT_EQ(h.reminders.shown.size(), 1u);
    EXPECT_EQ(h.reminders.shown[0].text, kOffline);
    EXPECT_EQ(h.game().notifications().pending().size(), 32u);
    // Now 27 hours after the departure: the reminders of hours 24, 25 and 26 have fallen due
    // together, and with the first that makes four.
    h.wallSeconds += 26 * 3600;
    h.game().idle();  // minimised: no frame runs, the reminders still come
    EXPECT_EQ(h.reminders.shown.size(), 4u);
}

TEST(Reminders, TheScheduleSurvivesAQuitInTheSave) {
    TempDir dir;
    {
        // The inner block ends this game before the next one opens the same folder, since a folder
        // is held by one game at a time.
        Harness h(Harness::onDisk(dir.path()));
        h.run("app blur\napp quit");
    }
    Harness::Options inTheLoader;  // nothing cancelled yet
    inTheLoader.dataDir = dir.path();
    // The start of the main scene cancels the reminders, so the test stays in the loader to see
    // what was read from the save.
    inTheLoader.startInMainScene = false;
    Harness h(inTheLoader);
    EXPECT_EQ(h.game().notifications().pending().size(), 33u);
}

TEST(Reminders, ADamagedScheduleInTheSaveIsDroppedWithALine) {
    Harness h;
    // Valid JSON of the wrong kind: the due time is a word where a number is needed. The schedule
    // comes back empty and the report gets a line about it, instead of the start failing.
    h.prefs().setString("reminderSchedule", "{\"pending\": [{\"due\": \"soon\"}]}");
    std::ostringstream report;
    EXPECT_TRUE(services::DesktopNotifications::readSchedule(h.prefs(), report).empty());
    EXPECT_NE(report.str().find("damaged"), std::string::npos);
}

TEST(Reminders, ABrokenSeriesAssetSchedulesNothingAndSaysWhy) {
    TempDir dir;
    // The entry has hours but names no text, so the whole asset is refused and no partial list is
    // returned. The description has to name the file.
    std::ofstream(dir.path() / "reminders.json") << R"({"title": "x", "schedule": [{"hours": 1}]})";
    auto read = readReminderSeries(dir.path() / "reminders.json");
    ASSERT_TRUE(std::holds_alternative<content::LoadProblem>(read));
    EXPECT_NE(content::describe(std::get<content::LoadProblem>(read)).find("reminders.json"), std::string::npos);
}

}  // namespace
}  // namespace dw::test

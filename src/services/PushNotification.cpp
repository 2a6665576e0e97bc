/*
 * Loads a list of timed reminders from a JSON file and schedules it whenever the player leaves the
 * application. awake() reads the file once, in the language set at that moment, and fills either
 * series or seriesProblem. Gaining focus cancels what is pending, while losing it cancels and then
 * sends the whole series again. After a failed load the series is empty, so losing focus only
 * cancels; without a notification service neither step does anything.
 */
#include "services/PushNotification.h"

#include <iostream>

#include "platform/content/JsonDocument.h"
#include "platform/content/Localisation.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
constexpr std::int64_t kSecondsPerHour = 3600;

/// The asset's words in one language: its translation where it has one, its English text otherwise.
struct ReminderWords {
    // Both members point into the parsed document, so this object may be used only while that
    // document lives.
    const nlohmann::json& english;
    const nlohmann::json* translated;  ///< the language's part of "translations"; none for English

    std::string title() const {
        // Each piece falls back by itself: a translation with a title but without a certain text
        // gives the translated title over the English text.
        if (translated && translated->contains("title")) return translated->at("title").get<std::string>();
        return english.at("title").get<std::string>();
    }
    std::string text(const std::string& name) const {
        if (translated && translated->contains("texts") && translated->at("texts").contains(name))
            return translated->at("texts").at(name).get<std::string>();
        // A name missing from the English texts too makes at() throw, which readReminderSeries
        // turns into a load problem.
        return english.at("texts").at(name).get<std::string>();
    }
};

services::Notification reminder(const nlohmann::json& root, const ReminderWords& words, const std::string& textName,
                                std::int64_t hours) {
    services::Notification n;
    n.title = words.title();
    n.text = words.text(textName);
    // The delay is in seconds: 24 hours become 24 * 3600 = 86400. The icons and custom data below
    // come from the root and are the same in every language.
    n.delaySeconds = hours * kSecondsPerHour;
    n.smallIcon = root.at("smallIcon").get<std::string>();
    n.largeIcon = root.at("largeIcon").get<std::string>();
    n.customData = root.at("customData").get<std::string>();
    return n;
}
}  // namespace

// An entry is one reminder ("hours") or a run of them ("fromHours" to "toHours", every "everyHours").
std::variant<std::vector<services::Notification>, content::LoadProblem> readReminderSeries(const std::filesystem::path& file,
                                                                                           std::string_view language) {
    auto read = content::detail::readJson(file);
    if (auto* problem = std::get_if<content::LoadProblem>(&read)) return *problem;
    const nlohmann::json& root = std::get<content::detail::JsonDocument>(read).root;
    std::vector<services::Notification> series;
    // Missing keys and values of the wrong type throw from anywhere in this block. The catch then
    // returns a problem, and the entries gathered so far are dropped with the local series.
    try {
        const auto translations = root.find("translations");
        const bool translated = translations != root.end() && translations->contains(language);
        const ReminderWords words{root, translated ? &translations->at(language) : nullptr};
        for (const nlohmann::json& entry : root.at("schedule")) {
            std::string text = entry.at("text").get<std::string>();
            // An entry that has "hours" is taken as a single reminder, and any run fields beside
            // it are not read.
            if (entry.contains("hours")) {
                series.push_back(reminder(root, words, text, entry.at("hours").get<std::int64_t>()));
                continue;
            }
            std::int64_t from = entry.at("fromHours").get<std::int64_t>(), to = entry.at("toHours").get<std::int64_t>();
            std::int64_t every = entry.at("everyHours").get<std::int64_t>();
            // A step of 0 would keep the loop below from ever ending, so it is refused along with
            // negative steps. Equal bounds are allowed and give one reminder.
            if (every <= 0 || to < from) return content::detail::problemOf(file, "schedule", "a run needs everyHours > 0 and fromHours <= toHours");
            // Both ends count when the step lands on them: 24 to 72 every 24 gives 24, 48 and 72,
            // while 24 to 60 every 24 stops at 48.
            for (std::int64_t hours = from; hours <= to; hours += every) series.push_back(reminder(root, words, text, hours));
        }
    } catch (const nlohmann::json::exception& e) {
        return content::detail::problemOf(file, "schedule", e.what());
    }
    return series;
}

void PushNotification::awake() {
    // No file set is not an error: the series stays empty and no problem is recorded.
    if (seriesFile.empty()) return;
    const content::Localisation* words = engine().services().localisation;
    auto read = readReminderSeries(seriesFile, words ? words->language() : "en");
    if (auto* problem = std::get_if<content::LoadProblem>(&read)) {
        seriesProblem = content::describe(*problem);
        std::cerr << "dicewall: no reminders: " << seriesProblem << "\n";
    } else {
        series = std::move(std::get<std::vector<services::Notification>>(read));
    }
}

void PushNotification::start() { CancelPending(); }

void PushNotification::onApplicationFocus(bool focused) {
    if (focused) CancelPending();
    else PushNotif();
}

void PushNotification::CancelPending() {
    if (auto* service = engine().services().notifications) service->initialise(true);
}

// One series at a time: a second departure without a return in between replaces the first.
void PushNotification::PushNotif() {
    auto* service = engine().services().notifications;
    if (!service) return;
    service->initialise(true);
    for (const services::Notification& n : series) service->send(n);
}

void PushNotification::reflect(engine::Reflection& r) {
    r.field("seriesProblem", &seriesProblem);
    r.operation("PushNotif", [this] { PushNotif(); });
}

}  // namespace dw

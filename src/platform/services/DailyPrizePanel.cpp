/*
 * Draws the prize calendar from the stored claims and the server's clock, and turns presses into
 * claims. The panel keeps no claim state: Refresh asks DailyPrizes afresh each time, and ClaimDay
 * redraws straight after claiming. RefreshLoop repeats this while the object is active, and
 * reflect exposes the operations by name for buttons to bind to.
 */
#include "platform/services/DailyPrizePanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"
#include "platform/services/DailyPrizes.h"

namespace dw::services {

namespace {
constexpr engine::Color kClaimedColor{40, 110, 60, 255};
constexpr engine::Color kTodayColor{200, 150, 40, 255};
constexpr engine::Color kComingColor{40, 46, 72, 255};
}  // namespace

std::optional<std::int32_t> DailyPrizePanel::offered() const {
    DailyPrizes* calendar = engine().services().dailyPrizes;
    // An empty serverTime function would throw if called, so it counts as nothing on offer.
    if (!calendar || !serverTime) return std::nullopt;
    return calendar->availableDay(engine().guardedPrefs(), serverTime());
}

void DailyPrizePanel::Refresh() {
    DailyPrizes* calendar = engine().services().dailyPrizes;
    if (!calendar) return;
    const std::int32_t claimed = calendar->claimedDays(engine().guardedPrefs());
    const auto today = offered();
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Cells count from 0, days from 1. With 3 days claimed and day 4 on offer, cells 0 to 2
        // show claimed, cell 3 today and the rest to come; once day 4 is claimed nothing is on
        // offer, so day 5 stays to come until the server's day changes.
        const auto day = static_cast<std::int32_t>(i + 1);
        // A new round shows every day to come again once day 1 is on offer.
        const bool done = day <= claimed && !(today && *today == 1);
        DayCell& cell = days[i];
        if (cell.state) cell.state->text = done ? claimedText : today && *today == day ? todayText
                                                                                       : comingText;
        if (cell.background) cell.background->color = done ? kClaimedColor : today && *today == day ? kTodayColor
                                                                                                    : kComingColor;
    }
    if (claimButton) claimButton->interactable = today.has_value();
}

void DailyPrizePanel::ClaimDay(std::int32_t day) {
    DailyPrizes* calendar = engine().services().dailyPrizes;
    if (!calendar || !serverTime) return;
    // A refused claim stores nothing, so the redraw suits either result.
    calendar->claim(engine().guardedPrefs(), day, serverTime());
    Refresh();
}

void DailyPrizePanel::Claim() {
    if (auto day = offered()) ClaimDay(*day);
}

// Deactivating the object also ends RefreshLoop; onEnable starts a new one.
void DailyPrizePanel::Close() { object().setActive(false); }

engine::Sequence DailyPrizePanel::RefreshLoop() {
    for (;;) {
        Refresh();
        // Real seconds, so the panel keeps redrawing at time scale 0.
        co_await engine::waitRealSeconds(1);
    }
}

void DailyPrizePanel::onEnable() { startSequence(RefreshLoop()); }

void DailyPrizePanel::reflect(engine::Reflection& r) {
    r.operation("Claim", [this] { Claim(); });
    r.operationInt("ClaimDay", [this](std::int32_t day) { ClaimDay(day); });
    r.operation("Close", [this] { Close(); });
    r.operation("Refresh", [this] { Refresh(); });
}

}  // namespace dw::services

#pragma once
// The platform services' own values, kept in the game's save beside the game's (whose list
// is the game's key list): each named once, with its store, type and new-game default.
#include "platform/store/KeyRecords.h"

namespace dw::keys {

using store::BoolKey;
using store::IntKey;
using store::TextKey;

// The daily-prize calendar: days of the current round claimed, and the server's UTC day
// number (days since 1970-01-01, plus 1; 0: never) of the last claim.
inline constexpr IntKey dailyPrizeDays{"dailyPrizeDays", 0};
inline constexpr IntKey dailyPrizeLastDay{"dailyPrizeLastDay", 0};

// Advertising: the player's consent answer, and whether one was given at all.
inline constexpr BoolKey adsConsentRecorded{"adsConsentRecorded", false};
inline constexpr BoolKey adsConsentGiven{"adsConsentGiven", false};
// Local notifications: the reminders not shown yet, as JSON (plain text).
inline constexpr TextKey reminderSchedule{"reminderSchedule", ""};
// Store review: the runs so far, the day (since 1970) of the last rating request, the answer
// (stars 1 to 5, 0 for "not now").
inline constexpr IntKey reviewRuns{"reviewRuns", 0};
inline constexpr IntKey reviewLastAskedDay{"reviewLastAskedDay", 0};
inline constexpr IntKey reviewAnswer{"reviewAnswer", 0};

}  // namespace dw::keys

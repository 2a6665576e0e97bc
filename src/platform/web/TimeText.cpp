/*
 * Converts between time texts and seconds since 1970 with its own calendar arithmetic, so the
 * machine's time zone plays no part. Both directions go through a day number: parsing checks
 * layout and ranges before it computes the days, and formatting splits off the seconds of the day
 * before it turns the days back into a date. Unusable text gives an empty optional, and a moment
 * out of range is clamped.
 */
#include "platform/web/TimeText.h"

#include <algorithm>
#include <cstdio>

namespace dw::web {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it indexes the table.
int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    year -= month <= 2;
    // Division truncates toward zero, so a negative year is shifted first: year -1 falls in era
    // -1, not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // 1970-01-01 counts as month 10 of 1969: (153 * 10 + 2) / 5 = 306, plus day 1 minus 1, is day
    // 306. With year 369 of era 4 the sum below comes to 719468, and so to day 0.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out first, so that dividing by 365 gives the year: day 135080 of the era
    // becomes 134991 and year 369.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

/// The number written by `count` ASCII digits at `at`, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        char c = text[i];
        // Signs and spaces are refused here too. Digits alone cannot give a negative value, so -1
        // is unmistakable.
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

const std::int64_t kFirstMoment = daysFromCivil(1, 1, 1) * kSecondsPerDay;
const std::int64_t kLastMoment = daysFromCivil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;

}  // namespace

std::optional<std::int64_t> parseTimeText(std::string_view text) {
    // The length comes first, because the fixed positions read below need all 19 characters.
    if (text.size() != kTimeLayout.size()) return std::nullopt;
    for (std::size_t i : {4u, 7u, 10u, 13u, 16u})
        if (text[i] != '-') return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // Must come before daysInMonth, which needs a valid month. It also catches the -1 of a field
    // that is not all digits.
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    // 2024-02-29 passes and 2023-02-29 does not; a leap second written as 60 is refused.
    if (day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::string formatTimeText(std::int64_t seconds) {
    // Keeps the year within four digits, so the result parses back.
    seconds = std::clamp(seconds, kFirstMoment, kLastMoment);
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t inDay = seconds % kSecondsPerDay;
    // Before 1970 the remainder is negative: -1 gives day 0 and -1, corrected to day -1 and 86399,
    // which is 1969-12-31-23-59-59.
    if (inDay < 0) {
        inDay += kSecondsPerDay;
        --days;
    }
    const Civil date = civilFromDays(days);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u-%02d-%02d-%02d", static_cast<int>(date.year), date.month,
                  date.day, static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                  static_cast<int>(inDay % 60));
    return buffer;
}

// Negative when `later` is in fact the earlier one. An unreadable text gives none instead of 0,
// which would mean equal times.
std::optional<std::int64_t> secondsBetween(std::string_view earlier, std::string_view later) {
    auto from = parseTimeText(earlier);
    auto to = parseTimeText(later);
    if (!from || !to) return std::nullopt;
    return *to - *from;
}

}  // namespace dw::web

// Server time texts: the strict layout, real calendar dates, 64-bit differences.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/web/TimeText.h"

namespace dw::web {
namespace {

TEST(TimeText, ReadsTheLayoutAndWritesItBack) {
    for (const char* text : {"1970-01-01-00-00-00", "2020-07-11-12-10-15", "2024-02-29-23-59-59", "2000-02-29-00-00-00",
                             "0001-01-01-00-00-00", "9999-12-31-23-59-59"}) {
        auto seconds = parseTimeText(text);
        ASSERT_TRUE(seconds) << text;
        EXPECT_EQ(formatTimeText(*seconds), text);
    }
    EXPECT_EQ(parseTimeText("1970-01-01-00-00-00"), 0);
    EXPECT_EQ(parseTimeText("2020-07-11-12-10-15"), 1594469415);
    EXPECT_EQ(parseTimeText("1969-12-31-23-59-59"), -1);
}

TEST(TimeText, RefusesAnythingButTheExactLayoutAndARealDate) {
    for (const char* text : {
             "",                       // the empty exit time of a first start
             "2020-07-11-12-10-1",     // too short
             "2020-07-11-12-10-150",   // too long
             " 2020-07-11-12-10-15",   // leading space
             "2020-07-11-12-10-15\n",  // trailing newline
             "2020/07/11-12-10-15",    // other separators
             "2020-07-11 12:10:15",
             "2020-7-11-12-10-15x",
             "+020-07-11-12-10-15",  // signs are not digits
             "2020-0a-11-12-10-15",
             "0000-01-01-00-00-00",  // there is no year 0
             "2020-00-11-12-10-15",
             "2020-13-11-12-10-15",
             "2020-07-00-12-10-15",
             "2020-07-32-12-10-15",
             "2021-02-29-00-00-00",  // not a leap year
             "1900-02-29-00-00-00",  // a century that is not a leap year
             "2020-04-31-00-00-00",
             "2020-07-11-24-00-00",  // the 24-hour clock ends at 23
             "2020-07-11-12-60-15",
             "2020-07-11-12-10-60",
             "HTTP/1.1 500 Internal Server Error",
         })
        EXPECT_FALSE(parseTimeText(text)) << "'" << text << "'";
}

TEST(TimeText, DifferencesAreSixtyFourBitSeconds) {
    EXPECT_EQ(secondsBetween("2020-07-11-12-10-15", "2020-07-11-12-20-15"), 600);
    EXPECT_EQ(secondsBetween("2020-07-11-12-20-15", "2020-07-11-12-10-15"), -600);
    EXPECT_EQ(secondsBetween("2020-12-31-23-59-59", "2021-01-01-00-00-00"), 1);
    // Far more than 32 bits hold.
    EXPECT_EQ(secondsBetween("0001-01-01-00-00-00", "9999-12-31-23-59-59"), 315537897599LL);
    EXPECT_FALSE(secondsBetween("", "2020-07-11-12-10-15"));
    EXPECT_FALSE(secondsBetween("2020-07-11-12-10-15", "garbage"));
}

TEST(TimeText, FormattingClampsToTheYearsItCanWrite) {
    EXPECT_EQ(formatTimeText(INT64_MIN), "0001-01-01-00-00-00");
    EXPECT_EQ(formatTimeText(INT64_MAX), "9999-12-31-23-59-59");
}

// A million texts near the layout: each either reads as no time or is exactly the text of
// the moment it reads as, and nothing crashes.
TEST(TimeText, AMillionNearMissesNeverMisread) {
    std::mt19937_64 random(20201);
    const std::string alphabet = "0123456789-- :/+xZ\n";
    int parsed = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        std::string text = formatTimeText(static_cast<std::int64_t>(random() % 315'000'000'000ULL) - 62'100'000'000LL);
        const int edits = static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
                case 0:
                    if (at < text.size()) text[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                default:
                    if (at < text.size()) text.erase(at, 1);
                    break;
            }
        }
        if (auto seconds = parseTimeText(text)) {
            ++parsed;
            ASSERT_EQ(formatTimeText(*seconds), text);
        }
    }
    EXPECT_GT(parsed, 100'000);  // the near misses include plenty of real times
}

}  // namespace
}  // namespace dw::web

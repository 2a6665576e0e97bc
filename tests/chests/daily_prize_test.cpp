// The daily prize: the calendar's unlock rule on server days, one claim per day, and the
// energy that RewardDaily pays for each claim while it is enabled.
#include <gtest/gtest.h>

#include "platform/services/DailyPrizePanel.h"
#include "platform/services/DailyPrizes.h"
#include "platform/store/GuardedPrefs.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

// A short calendar whose second day alone pays gold, so a lookup that is off by one shows up in
// the unit.
services::DailyPrizes threeDays() {
    return services::DailyPrizes({{"energy", 10, "energy"}, {"gold", 20, "gold"}, {"energy", 30, "energy"}});
}

// Follows one store through a whole round, so the order of the lines matters: each claim changes
// which day the next line is offered.
TEST(DailyPrizes, TheNextPrizeUnlocksAtTheFirstServerMidnightAfterAClaim) {
    auto save = store::openMemorySave();
    auto& store = *save.guarded;
    auto calendar = threeDays();
    std::optional<std::string> none;
    EXPECT_FALSE(calendar.availableDay(store, none));  // no server time, no prize
    EXPECT_FALSE(calendar.availableDay(store, std::string("garbage")));
    // Server times are written year, month, day, hour, minute, second, joined by dashes.
    const std::string monday = "2020-07-13-10-00-00";
    EXPECT_EQ(calendar.availableDay(store, monday), 1);
    EXPECT_FALSE(calendar.claim(store, 2, monday));  // not the day on offer
    EXPECT_TRUE(calendar.claim(store, 1, monday));
    EXPECT_FALSE(calendar.claim(store, 1, monday));  // once a day
    EXPECT_FALSE(calendar.availableDay(store, std::string("2020-07-13-23-59-59")));
    // One second after the refused time above. The date decides, not the 14 hours since the claim.
    EXPECT_EQ(calendar.availableDay(store, std::string("2020-07-14-00-00-00")), 2);
    EXPECT_TRUE(calendar.claim(store, 2, std::string("2020-07-20-08-00-00")));  // a week later: still the next day
    EXPECT_TRUE(calendar.claim(store, 3, std::string("2020-07-21-08-00-00")));
    EXPECT_EQ(calendar.claimedDays(store), 3);
    EXPECT_EQ(calendar.availableDay(store, std::string("2020-07-22-08-00-00")), 1);  // a new round
    // Day 1 is on offer at this time, so these are refused for the day number and not for the
    // hour.
    for (int day : {0, -1, 4, 99}) EXPECT_FALSE(calendar.claim(store, day, std::string("2020-07-22-08-00-00"))) << day;
    EXPECT_FALSE(calendar.prizeOf(0));
    EXPECT_FALSE(calendar.prizeOf(4));
    EXPECT_EQ(calendar.prizeOf(2)->unit, "gold");
}

// A last claim dated after today was made on a wrong clock; the calendar follows the
// server's day instead of waiting for that one. A claim today still waits for tomorrow.
TEST(DailyPrizes, ALastClaimDatedAfterTodayCameFromAWrongClock) {
    struct Case {
        const char* guards;
        const char* claimedOn;
        std::optional<std::int32_t> availableToday;
    };
    const std::string today = "2020-07-13-10-00-00";
    for (Case c : {Case{"the last moment a time text can name", "9999-12-31-23-59-59", 2},
                   Case{"a year ahead", "2021-07-13-10-00-00", 2}, Case{"tomorrow", "2020-07-14-00-00-00", 2},
                   Case{"today", "2020-07-13-00-00-00", std::nullopt}}) {
        SCOPED_TRACE(c.guards);
        auto save = store::openMemorySave();
        auto calendar = threeDays();
        ASSERT_TRUE(calendar.claim(*save.guarded, 1, std::string(c.claimedOn)));
        EXPECT_EQ(calendar.availableDay(*save.guarded, today), c.availableToday);
        if (c.availableToday) {
            EXPECT_TRUE(calendar.claim(*save.guarded, *c.availableToday, today));
            EXPECT_FALSE(calendar.availableDay(*save.guarded, today));  // and then once a day again
        }
    }
}

TEST(DailyPrizes, SubscribersHearEachClaimUntilTheyLeave) {
    auto save = store::openMemorySave();
    auto calendar = threeDays();
    std::vector<int> heard;
    int token = calendar.subscribe([&](int day) { heard.push_back(day); });
    calendar.claim(*save.guarded, 1, std::string("2020-07-13-10-00-00"));
    calendar.unsubscribe(token);
    // The next day's date makes this claim a valid one, so the silence comes from leaving and not
    // from a refused claim.
    calendar.claim(*save.guarded, 2, std::string("2020-07-14-10-00-00"));
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(DailyPrizes, AListThatCannotBeReadIsAnEmptyCalendar) {
    std::string problem;
    // The failure comes back through `problem` while the calendar is still usable, only without
    // prizes.
    auto calendar = services::DailyPrizes::fromFile("/nonexistent/daily_prizes.json", &problem);
    EXPECT_TRUE(calendar.prizes().empty());
    EXPECT_NE(problem.find("daily_prizes.json"), std::string::npos);
}

struct DailyGame {
    Harness h;
    // Gives the game a fixed server time and clears the time error, without which no day would be
    // on offer.
    DailyGame() { h.run("set IncomeOffline.realTime 2020-07-13-10-00-00\nset IncomeOffline.errorRT false"); }
};

TEST(RewardDaily, AClaimedPrizeIsEnergyStoredAtOnce) {
    DailyGame g;
    // The shipped list's third day pays 20 energy.
    g.h.run("set store:dailyPrizeDays 2\nset PvPManager.energy 95\ncall RewardDaily.Open\ncall DailyPrizePanel.Claim");
    EXPECT_EQ(g.h.read("PvPManager.energy"), "115");
    EXPECT_EQ(g.h.read("store:Energy"), "115");
    EXPECT_EQ(g.h.read("store:dailyPrizeDays"), "3");
    g.h.run("call DailyPrizePanel.Claim\ncall DailyPrizePanel.ClaimDay 4");
    EXPECT_EQ(g.h.read("PvPManager.energy"), "115");  // today's prize is claimed
}

TEST(RewardDaily, ADisabledComponentOrADayOutsideTheListGrantsNothing) {
    DailyGame g;
    // Calls the handler directly, past the calendar's own checks, with a day on either side of the
    // list.
    g.h.run("set PvPManager.energy 95\ncall RewardDaily.OnClaimPrizeDailyRewards 99\ncall RewardDaily.OnClaimPrizeDailyRewards 0");
    EXPECT_EQ(g.h.read("PvPManager.energy"), "95");
    // With its object inactive the component pays nothing, yet the calendar still records the
    // claim: the day count becomes 1 and the energy stays at 95.
    g.h.scene().find("DailyReward")->setActive(false);
    g.h.run("call RewardDaily.Open");
    g.h.run("call DailyPrizePanel.Claim");
    EXPECT_EQ(g.h.read("store:dailyPrizeDays"), "1");
    EXPECT_EQ(g.h.read("PvPManager.energy"), "95");
}

// Once every day of the list was claimed, the next claim starts a new round at day 1: the
// panel shows the round anew, not every day as claimed.
TEST(DailyPrizePanelTest, ANewRoundShowsDayOneAsTodayAndNoDayAsClaimed) {
    DailyGame g;
    const auto days = static_cast<int>(g.h.engine().services().dailyPrizes->prizes().size());
    ASSERT_GT(days, 1);
    // The whole list was claimed, the last day yesterday.
    g.h.run("set store:dailyPrizeDays " + std::to_string(days) + "\nset store:dailyPrizeLastDay 0\ncall RewardDaily.Open\ncall DailyPrizePanel.Refresh");
    auto stateOf = [&](int day) { return g.h.read("Text[DailyPrizeDay" + std::to_string(day) + "State].text"); };
    const auto& panel = g.h.component<services::DailyPrizePanel>();
    EXPECT_EQ(stateOf(1), panel.todayText);
    for (int day = 2; day <= days; ++day) EXPECT_EQ(stateOf(day), panel.comingText) << "day " << day;
    g.h.run("call DailyPrizePanel.Claim");
    EXPECT_EQ(stateOf(1), panel.claimedText);
    for (int day = 2; day <= days; ++day) EXPECT_EQ(stateOf(day), panel.comingText) << "day " << day;
}

}  // namespace
}  // namespace dw::test

// The simulator's fighting, chest-buying and daily players, its counter tactic, and video
// claims when rewarded videos answer at once: each does what its name says.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "Game.h"
#include "battle/PvPManager.h"
#include "campaign/LevelManager.h"
#include "core/SaveKeys.h"
#include "simulate/FightTactic.h"
#include "simulate/SimulationRun.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

app::SimulationOptions run(std::string policy, double minutes) {
    app::SimulationOptions options;
    options.policy = std::move(policy);
    options.minutes = minutes;
    options.seed = 1;
    options.saveInMemory = true;
    return options;
}

/// A new save holding `gems` and, when `damageCards` is more than 0, that many damage cards.
void writeSave(const TempDir& data, int gems, int damageCards) {
    app::GameOptions options;
    options.dataDir = data.path();
    app::Game game(options);
    keys::Gem.write(game.store(), gems);
    if (damageCards > 0) keys::currentDamageCard.write(game.store(), damageCards);
    // This cycle's x5 claims already taken (it began as the run's server clock starts), so
    // the gems to spend are the save's and the plain claims'.
    keys::StartTimeMissions.write(game.prefs(), "2026-01-01-00-00-00");
    keys::claimX5Used.write(game.store(), 3);
    game.quit();
}

int fightsEntered(app::RunRecord& record) { return record.fights["Battle"] + record.fights["Raid"]; }

// Between two levels, where leaving costs no attempt: the fighter at every level's start
// while its energy lasts, the others every five minutes at most.
TEST(Policies, FighterEntersAFightWheneverItsEnergyCoversTheEntry) {
    app::RunRecord fighter = app::simulate(run("fighter", 16));
    app::RunRecord eager = app::simulate(run("eager", 16));
    EXPECT_LE(fightsEntered(eager), 3);
    EXPECT_GE(fightsEntered(fighter), 2 * fightsEntered(eager));
    EXPECT_EQ(fighter.ledger.spent["energy"]["fights"], 10 * fightsEntered(fighter));
    // Every fight but perhaps the one under way at the end has its outcome booked.
    EXPECT_GE(static_cast<int>(fighter.fightLog.size()), fightsEntered(fighter) - 1);
    EXPECT_EQ(fighter.fightsWon("Battle") + fighter.fightsLost("Battle"), fighter.fights["Battle won"] + fighter.fights["Battle lost"]);
    EXPECT_TRUE(fighter.notes.empty()) << fighter.notes.front();
}

// The counter is read off the duel: each case is a foe the player's four types face.
struct CounterCase {
    const char* foe;
    app::FighterStats stats;
    int foeType;
    int counter;
};

// The player's types as they start: a fast fighter, a tank, a fragile long-reach shooter,
// and a heavy that is dear. A foe that hardly hurts is worth only the cheap fighter; a slow
// brawler dies under the shooter's fire before it reaches it; one that hits hard and fast
// takes the heavy.
constexpr std::array<app::FighterStats, 4> kArmy{{
    {120, 16, 0.3, 1.4},
    {260, 8, 0.3, 0.8},
    {80, 20, 3.4, 1.1},
    {200, 26.7, 1.6, 0.7},
}};

class Counters : public ::testing::TestWithParam<CounterCase> {};

TEST_P(Counters, AnswerEachFoeWithTheTypeThatTradesBest) {
    const CounterCase& c = GetParam();
    EXPECT_EQ(app::counterTo(kArmy, c.stats, c.foeType), c.counter) << c.foe;
}

INSTANTIATE_TEST_SUITE_P(Policies, Counters,
                         ::testing::Values(CounterCase{"a harmless tank", {300, 5, 0.3, 0.5}, 2, 1},
                                           CounterCase{"a slow brawler", {100, 25, 0.3, 0.3}, 1, 3},
                                           CounterCase{"a fast hard hitter", {150, 40, 0.3, 1.4}, 1, 4}));

TEST(Policies, ADuelGoesToTheStrongerAndTheLongerReach) {
    app::FighterStats even{100, 10, 0.3, 1};
    EXPECT_DOUBLE_EQ(app::duelMargin(even, even), 1);
    EXPECT_DOUBLE_EQ(app::duelMargin({200, 10, 0.3, 1}, even), 2);
    app::FighterStats reaching{100, 10, 2.3, 1};
    EXPECT_GT(app::duelMargin(reaching, even), 1);  // two world units of free hits
    EXPECT_LT(app::duelMargin(even, reaching), 1);
    // A won duel is worth more for a lower price, and a lost one less than a won one.
    EXPECT_GT(app::tradeValue({200, 10, 0.3, 1}, 1, even, 1), app::tradeValue({200, 10, 0.3, 1}, 4, even, 1));
    EXPECT_GT(app::tradeValue({200, 10, 0.3, 1}, 1, even, 1), app::tradeValue({50, 10, 0.3, 1}, 1, even, 1));
}

TEST(Policies, ChestsSpendsItsGemsOnChestsBeforeUpgrades) {
    TempDir chestsData, upgraderData;
    // The cards pay for ten damage upgrades (76 cards, 20 gems); the gems for those or for
    // one lucky chest, not both.
    writeSave(chestsData, 80, 80);
    writeSave(upgraderData, 80, 80);
    auto onSave = [](std::string policy, const TempDir& data) {
        app::SimulationOptions options = run(std::move(policy), 2);
        options.saveInMemory = false;
        options.dataDir = data.path();
        return app::simulate(options);
    };
    app::RunRecord chests = onSave("chests", chestsData), upgrader = onSave("upgrader", upgraderData);
    EXPECT_EQ(chests.ledger.spent["gems"]["chest shop"], 70);
    EXPECT_EQ(upgrader.ledger.spent["gems"]["chest shop"], 0);  // the upgrades took the gems
    EXPECT_GT(chests.ledger.earned["cards"]["chests"], upgrader.ledger.earned["cards"]["chests"]);
}

TEST(Policies, DailyPlaysASessionADayAndClaimsTheDailyPrize) {
    app::SimulationOptions options = run("daily", 60);  // the days and sessions set the length
    options.days = 3;
    options.sessionMinutes = 1;
    app::RunRecord daily = app::simulate(options);
    EXPECT_NEAR(daily.minutesPlayed, 3, 0.01);
    EXPECT_EQ(daily.sessions, 3);
    EXPECT_EQ(daily.dailyPrizes, 3);
    EXPECT_EQ(daily.ledger.earned["energy"]["daily prize"], 10 + 15 + 20);  // the first three days' prizes
    EXPECT_GT(daily.ledger.earned["gold"]["offline income"], 0);            // a day away earns
    EXPECT_TRUE(daily.notes.empty()) << daily.notes.front();
}

TEST(Policies, InstantAdvertsPressTheVideoClaimsThatPayMore) {
    app::SimulationOptions withVideos = run("eager", 6);
    withVideos.instantAdverts = true;
    app::RunRecord videos = app::simulate(withVideos), plain = app::simulate(run("eager", 6));
    EXPECT_EQ(plain.videosWatched, 0);
    EXPECT_GT(videos.videosWatched, 0);
    EXPECT_GT(videos.ledger.earned["gold"]["level rewards"], plain.ledger.earned["gold"]["level rewards"]);
    EXPECT_GT(videos.ledger.earned["gold"]["boss rewards"], plain.ledger.earned["gold"]["boss rewards"]);
    EXPECT_FALSE(videos.ledger.earned["gold"].contains("kills") && videos.ledger.earned["gold"].contains("other"));
}

// Every policy takes a treat while its allowance lasts: the cycle's three x5 claims go to the
// first levels (5 gems each, the plain claim 1), and a fighter out of energy tops up once.
TEST(Policies, TakeTheTreatsWhileTheirAllowancesLast) {
    app::RunRecord eager = app::simulate(run("eager", 8));
    const auto bossesWon = std::count_if(eager.bosses.begin(), eager.bosses.end(), [](const app::BossFight& b) { return !b.reachedWall; });
    const long long levelClaims = eager.finalLevel() - 1 - bossesWon;
    ASSERT_GT(levelClaims, 3);
    EXPECT_EQ(eager.ledger.earned["gems"]["level rewards"], 3 * LevelManager::kLevelRewardX5.gems + (levelClaims - 3) * LevelManager::kLevelReward.gems);

    app::RunRecord fighter = app::simulate(run("fighter", 30));  // its first 100 energy is spent by minute 25 or so
    EXPECT_EQ(fighter.ledger.earned["energy"]["energy top-up"], PvPManager::kEnergyGift);
}

}  // namespace
}  // namespace dw::test

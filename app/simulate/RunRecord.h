#pragma once
// What one simulated run saw: the game over time, each boss fight, each defeat, the
// milestones, and every gold coin, gem, card and point of energy earned and spent, by
// source. Times are minutes of the player's clock since the run began.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/DieLevels.h"

namespace dw::app {

/// The player's holdings at one moment.
struct Wallet {
    long long gold = 0, gems = 0, energy = 0;
    long long towerCards = 0, armyCards = 0;

    bool operator==(const Wallet&) const = default;
};

/// One look at the game, taken at a fixed interval of the player's clock.
struct Sample {
    double minute = 0;
    int level = 0;       ///< the level number shown to the player
    int difficulty = 0;  ///< the campaign difficulty D
    Wallet wallet;
    std::array<int, kDieLevels> dice{};  ///< dice on the board per die level
    int defeats = 0;                     ///< defeats so far
};

struct BossFight {
    double minute = 0;
    int level = 0;
    double walkShare = 0;  ///< share of the walk to the wall used before the boss died (1: it got through)
    bool reachedWall = false;
    double healthLeft = 0;  ///< share of its health the boss still had at the end (0: it died)
};

struct Defeat {
    double minute = 0;
    int level = 0;
};

/// A fight's outcome, when its result was claimed.
struct FightOutcome {
    double minute = 0;
    std::string kind;  ///< "Battle" or "Raid"
    bool won = false;
};

/// Earned and spent amounts of each currency ("gold", "gems", "cards", "energy") by source.
struct Ledger {
    using Book = std::map<std::string, std::map<std::string, long long>>;
    Book earned, spent;
    void book(const std::string& source, const Wallet& before, const Wallet& after);
    long long totalEarned(const std::string& currency) const;
    long long totalSpent(const std::string& currency) const;
};

struct RunRecord {
    std::string policy;
    std::uint32_t seed = 0;
    double minutesAsked = 0;
    double minutesPlayed = 0;
    double wallSeconds = 0;  ///< how long the run took on this machine

    std::vector<Sample> samples;
    std::vector<BossFight> bosses;
    std::vector<Defeat> defeats;
    /// "first boss", "level 10", "level 20", "level 50": the minute it was reached.
    std::map<std::string, double> milestones;
    std::map<std::string, int> upgrades;  ///< upgrades bought, by track or army type
    /// Fights entered ("Battle", "Raid") and their outcomes ("Battle won", "Raid lost").
    std::map<std::string, int> fights;
    std::map<std::string, int> unitsSent;  ///< units sent in fights, by army type ("Tiger")
    std::vector<FightOutcome> fightLog;    ///< every fight's outcome in order
    int sessions = 0;                      ///< sessions of play (a daily player's days)
    int dailyPrizes = 0;                   ///< daily prizes claimed
    int videosWatched = 0;                 ///< rewarded videos pressed
    Ledger ledger;
    std::vector<std::string> scenesVisited;
    std::vector<std::string> notes;  ///< what went wrong or looked wrong (a dead end, a stuck game)

    int finalLevel() const;
    int longestDefeatStreak() const;  ///< defeats in a row with no level cleared between them
    int fightsWon(const std::string& kind) const;
    int fightsLost(const std::string& kind) const;
    double simulatedSecondsPerWallSecond() const;
    double meanBossWalkShare() const;
};

/// The end-of-run summary for the terminal.
void printSummary(std::ostream& out, const RunRecord& run);

nlohmann::json toJson(const RunRecord& run);

}  // namespace dw::app

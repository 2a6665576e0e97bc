/*
 * Turns what happened in a simulated run into figures: it books each change of the player's
 * holdings by currency and source, and reports the finished record as text or JSON. Turn::settle
 * hands the ledger two wallet readings, and their differences land in either the earned or the
 * spent book. The record's derived figures are worked out from its lists on each call, so they
 * follow whatever has been added so far. printSummary and toJson read the same record without
 * changing it, the first for a person and the second with the full sample, boss, defeat and fight
 * lists.
 */
#include "simulate/RunRecord.h"

#include <algorithm>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace dw::app {

namespace {
// Amounts in both books stay positive: a fall is subtracted as a negative number. Gold going from
// 500 to 380 under "dice" is a change of -120 and adds 120 to spent gold. No change makes no
// entry, so a source is listed only once it has moved something.
void bookOne(Ledger& ledger, const std::string& currency, const std::string& source, long long change) {
    if (change > 0) ledger.earned[currency][source] += change;
    if (change < 0) ledger.spent[currency][source] -= change;
}

// Looks the currency up with find, since the book is const and a currency never booked has no
// entry; its total is 0.
long long total(const std::map<std::string, std::map<std::string, long long>>& book, const std::string& currency) {
    auto it = book.find(currency);
    if (it == book.end()) return 0;
    long long sum = 0;
    for (const auto& [source, amount] : it->second) sum += amount;
    return sum;
}

std::string minutesText(double minutes) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << minutes << " min";
    return text.str();
}
}  // namespace

// Only the net change between the two wallets is seen: 30 gems gained and 10 spent between them
// book as 20 earned. The caller must pass the previous call's `after` as the next `before`, as
// Turn::settle does, or changes are missed or counted twice.
void Ledger::book(const std::string& source, const Wallet& before, const Wallet& after) {
    bookOne(*this, "gold", source, after.gold - before.gold);
    bookOne(*this, "gems", source, after.gems - before.gems);
    bookOne(*this, "energy", source, after.energy - before.energy);
    // Both kinds of card share one currency, so opposite moves cancel: 5 tower cards gained and 2
    // army cards used book as 3 earned.
    bookOne(*this, "cards", source, after.towerCards + after.armyCards - before.towerCards - before.armyCards);
}

long long Ledger::totalEarned(const std::string& currency) const { return total(earned, currency); }
long long Ledger::totalSpent(const std::string& currency) const { return total(spent, currency); }

int RunRecord::finalLevel() const { return samples.empty() ? 0 : samples.back().level; }

// Counts defeats in a row at the same level, in the order they were recorded. Levels 5, 5, 7, 5
// give 2, because the defeat at 7 starts the count afresh.
int RunRecord::longestDefeatStreak() const {
    int longest = 0, streak = 0, streakLevel = -1;
    for (const Defeat& d : defeats) {
        streak = d.level == streakLevel ? streak + 1 : 1;
        streakLevel = d.level;
        longest = std::max(longest, streak);
    }
    return longest;
}

int RunRecord::fightsWon(const std::string& kind) const {
    return static_cast<int>(std::count_if(fightLog.begin(), fightLog.end(), [&](const FightOutcome& f) { return f.kind == kind && f.won; }));
}

int RunRecord::fightsLost(const std::string& kind) const {
    return static_cast<int>(std::count_if(fightLog.begin(), fightLog.end(), [&](const FightOutcome& f) { return f.kind == kind && !f.won; }));
}

// Minutes become seconds first: 90 minutes played in 30 wall seconds give 180. With no wall time
// measured the answer is 0 instead of a division by zero.
double RunRecord::simulatedSecondsPerWallSecond() const {
    return wallSeconds > 0 ? minutesPlayed * 60 / wallSeconds : 0;
}

// The 0 for a run without bosses is no measured share, so read it beside the number of bosses.
double RunRecord::meanBossWalkShare() const {
    if (bosses.empty()) return 0;
    double sum = 0;
    for (const BossFight& b : bosses) sum += b.walkShare;
    return sum / static_cast<double>(bosses.size());
}

void printSummary(std::ostream& out, const RunRecord& run) {
    out << "policy " << run.policy << ", seed " << run.seed << ": " << minutesText(run.minutesPlayed) << " played in "
        << std::fixed << std::setprecision(1) << run.wallSeconds << " s (" << std::setprecision(0)
        << run.simulatedSecondsPerWallSecond() << " simulated s per s), level " << run.finalLevel() << "\n";
    out << "  milestones:";
    // These names must match the keys of the milestones map exactly. A milestone recorded under
    // another name is not printed here, but toJson writes the whole map.
    for (const char* name : {"first boss", "level 10", "level 20", "level 50"}) {
        auto it = run.milestones.find(name);
        out << "  " << name << " " << (it == run.milestones.end() ? std::string("not reached") : minutesText(it->second));
    }
    out << "\n  defeats: " << run.defeats.size() << ", longest streak " << run.longestDefeatStreak() << "\n";
    for (const char* currency : {"gold", "gems", "cards", "energy"}) {
        out << "  " << currency << ": earned " << run.ledger.totalEarned(currency);
        // The record is const, so operator[] is not available; a currency without entries prints
        // its total of 0 and no list of sources.
        if (auto it = run.ledger.earned.find(currency); it != run.ledger.earned.end())
            for (const auto& [source, amount] : it->second) out << " (" << source << " " << amount << ")";
        out << "; spent " << run.ledger.totalSpent(currency);
        if (auto it = run.ledger.spent.find(currency); it != run.ledger.spent.end())
            for (const auto& [source, amount] : it->second) out << " (" << source << " " << amount << ")";
        out << "\n";
    }
    out << "  upgrades bought:";
    if (run.upgrades.empty()) out << " none";
    for (const auto& [track, count] : run.upgrades) out << " " << track << " " << count;
    out << "\n  fights:";
    if (run.fights.empty()) out << " none";
    for (const auto& [scene, count] : run.fights) out << " " << scene << " " << count;
    if (!run.unitsSent.empty()) out << "\n  units sent:";
    for (const auto& [type, count] : run.unitsSent) out << " " << type << " " << count;
    if (run.sessions > 1) out << "\n  sessions: " << run.sessions << ", daily prizes claimed " << run.dailyPrizes;
    if (run.videosWatched > 0) out << "\n  rewarded videos: " << run.videosWatched;
    out << "\n  bosses: " << run.bosses.size() << ", mean share of the walk used " << std::setprecision(0)
        << 100 * run.meanBossWalkShare() << " %\n";
    for (const std::string& note : run.notes) out << "  note: " << note << "\n";
    out << std::defaultfloat;
}

nlohmann::json toJson(const RunRecord& run) {
    using nlohmann::json;
    // Starts as an explicit array so that a run without samples writes [] and not null; the lists
    // below do the same.
    json samples = json::array();
    for (const Sample& s : run.samples)
        samples.push_back({{"minute", s.minute},
                           {"level", s.level},
                           {"difficulty", s.difficulty},
                           {"gold", s.wallet.gold},
                           {"gems", s.wallet.gems},
                           {"energy", s.wallet.energy},
                           {"towerCards", s.wallet.towerCards},
                           {"armyCards", s.wallet.armyCards},
                           {"dice", s.dice},
                           {"defeats", s.defeats}});
    json bosses = json::array();
    for (const BossFight& b : run.bosses)
        bosses.push_back({{"minute", b.minute}, {"level", b.level}, {"walkShare", b.walkShare}, {"reachedWall", b.reachedWall}, {"healthLeft", b.healthLeft}});
    json defeats = json::array();
    for (const Defeat& d : run.defeats) defeats.push_back({{"minute", d.minute}, {"level", d.level}});
    json fightLog = json::array();
    for (const FightOutcome& f : run.fightLog) fightLog.push_back({{"minute", f.minute}, {"kind", f.kind}, {"won", f.won}});
    return {{"policy", run.policy},
            {"seed", run.seed},
            {"minutesAsked", run.minutesAsked},
            {"minutesPlayed", run.minutesPlayed},
            {"wallSeconds", run.wallSeconds},
            {"simulatedSecondsPerWallSecond", run.simulatedSecondsPerWallSecond()},
            {"finalLevel", run.finalLevel()},
            {"longestDefeatStreak", run.longestDefeatStreak()},
            {"meanBossWalkShare", run.meanBossWalkShare()},
            {"milestones", run.milestones},
            {"upgrades", run.upgrades},
            {"fights", run.fights},
            {"unitsSent", run.unitsSent},
            {"fightLog", fightLog},
            {"sessions", run.sessions},
            {"dailyPrizes", run.dailyPrizes},
            {"videosWatched", run.videosWatched},
            {"earned", run.ledger.earned},
            {"spent", run.ledger.spent},
            {"scenesVisited", run.scenesVisited},
            {"notes", run.notes},
            {"samples", samples},
            {"bosses", bosses},
            {"defeats", defeats}};
}

}  // namespace dw::app

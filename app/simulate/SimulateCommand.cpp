/*
 * Defines the simulate subcommand and carries it out. The options are bound to one shared set of
 * arguments, which parsing the command line fills in, so addSimulateCommand and the parse have to
 * come before runSimulateCommand. That function makes one set of run options for each pair of
 * policy and seed, hands them all to simulateAll, and writes the reports that were asked for from
 * the records it returns. While the runs go on, a progress bar on the error stream is fed through
 * callbacks.
 */
#include "simulate/SimulateCommand.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include "simulate/PlayPolicy.h"
#include "simulate/RunReport.h"
#include "simulate/SimulationRun.h"

namespace dw::app {

namespace {

// The initial values are the defaults shown in the help. `seeds` stays text until the command
// runs, as it may be a range or a list.
struct SimulateArguments {
    std::vector<std::string> policies{"eager"};
    double minutes = 10;
    std::string seeds = "1";
    std::string report, json, dataDir;
    std::string adverts = "none";
    int days = 7;
    double session = 10;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower bound
    // of 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
} arguments;

// The whole text has to be one unsigned 32-bit number: "12x", "-1", an empty text and 4294967296
// all throw.
std::uint32_t seedNumber(const std::string& text) {
    std::uint32_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) throw CLI::ValidationError("--seed", "'" + text + "' is not a seed");
    return value;
}

/// "3", "1..3" or "1,4,9".
std::vector<std::uint32_t> parseSeeds(const std::string& text) {
    std::vector<std::uint32_t> seeds;
    if (auto dots = text.find(".."); dots != std::string::npos) {
        // Both ends have to be given: "1.." fails in seedNumber, which gets an empty text.
        std::uint32_t first = seedNumber(text.substr(0, dots)), last = seedNumber(text.substr(dots + 2));
        // The order is tested first, since the unsigned subtraction would wrap round for a
        // reversed range. A range holds at most 1000 seeds: 1..1000 passes, 1..1001 does not.
        if (last < first || last - first >= 1000) throw CLI::ValidationError("--seed", "the range " + text + " is empty or too long");
        for (std::uint32_t s = first; s <= last; ++s) seeds.push_back(s);
        return seeds;
    }
    std::istringstream list(text);
    // Seeds keep the order given, and a repeated seed is kept and played again.
    for (std::string one; std::getline(list, one, ',');) seeds.push_back(seedNumber(one));
    return seeds;
}

/// One line on the terminal, redrawn in place: the minutes played of all the runs together,
/// the runs finished, and the runs under way.
class ProgressBar {
public:
    // Draws only when the error stream is a terminal, so a log file gets no redrawn lines. The
    // vector gets its full size here, because atomics cannot be moved as growing it would need.
    ProgressBar(std::size_t runs, double minutes) : minutes_(minutes), played_(runs), shown_(isatty(STDERR_FILENO)) {
        for (auto& m : played_) m = 0;
    }
    /// Told by a run's own thread; drawn by the waiting one.
    void played(std::size_t run, double minuteNow) { played_[run] = minuteNow; }
    void show(std::size_t finished, std::size_t underWay) {
        if (!shown_) return;
        constexpr int kWidth = 30;
        double sum = 0;
        // A run that goes past the expected minutes counts only up to them, so it cannot make up
        // for runs that are behind.
        for (const auto& m : played_) sum += std::min(m.load(), minutes_);
        double total = minutes_ * static_cast<double>(played_.size());
        // Four runs of 10 minutes with 20 minutes played in all fill 30 * 20 / 40 = 15 places.
        // With nothing to play the bar is full, which avoids dividing by zero.
        int filled = total > 0 ? static_cast<int>(kWidth * std::min(sum / total, 1.0)) : kWidth;
        // The carriage return draws over the previous line, and the spaces at the end cover what a
        // longer one left behind.
        std::cerr << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(kWidth - filled), ' ')
                  << "] " << std::fixed << std::setprecision(0) << sum << "/" << total << " min, " << finished << "/"
                  << played_.size() << " runs done, " << underWay << " playing" << std::defaultfloat << "   " << std::flush;
    }
    // Blanks the line and goes back to its start, so that the next output begins on a clean line.
    void done() {
        if (shown_) std::cerr << "\r" << std::string(100, ' ') << "\r" << std::flush;
    }

private:
    double minutes_;
    std::vector<std::atomic<double>> played_;
    bool shown_;
};

}  // namespace

CLI::App& addSimulateCommand(CLI::App& cli) {
    CLI::App* simulate = cli.add_subcommand("simulate", "play the game headless with a play policy and report on the run");
    // The delimiter splits the list first, so each policy name is checked by itself.
    simulate->add_option("--policy", arguments.policies, "eager, saver, upgrader, idle, fighter, chests or daily (several: a,b)")
        ->delimiter(',')
        ->check(CLI::IsMember(policyNames()))
        ->capture_default_str();
    simulate->add_option("--minutes", arguments.minutes, "minutes of play per run")->check(CLI::PositiveNumber)->capture_default_str();
    simulate->add_option("--seed", arguments.seeds, "seed, range (1..3) or list (1,2) of seeds")->capture_default_str();
    simulate->add_option("--adverts", arguments.adverts, "instant: rewarded videos answer at once and pay; none: no video is ready")
        ->check(CLI::IsMember({"instant", "none"}))
        ->capture_default_str();
    simulate->add_option("--days", arguments.days, "days a daily player plays, one session each")->check(CLI::PositiveNumber)->capture_default_str();
    simulate->add_option("--session", arguments.session, "minutes of play in a daily player's session")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    simulate->add_option("--report", arguments.report, "write an HTML report of the runs");
    simulate->add_option("--json", arguments.json, "write the runs' data as JSON");
    simulate->add_option("--data-dir", arguments.dataDir, "play on this save instead of a throw-away one (one run only)");
    simulate->add_option("--jobs", arguments.jobs, "runs played at once, each on a thread of its own (default: the cores)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    return *simulate;
}

// Returns 2 when the arguments do not fit, before anything is played, 1 when a report could not be
// written, and 0 otherwise.
int runSimulateCommand() {
    std::vector<std::uint32_t> seeds;
    try {
        seeds = parseSeeds(arguments.seeds);
    } catch (const CLI::Error& e) {
        std::cerr << "dicewall simulate: " << e.what() << "\n";
        return 2;
    }
    // Every run is given the same directory, so several runs would play on one save.
    if (!arguments.dataDir.empty() && seeds.size() * arguments.policies.size() > 1) {
        std::cerr << "dicewall simulate: --data-dir takes one run (one policy, one seed)\n";
        return 2;
    }
    std::vector<SimulationOptions> asked;
    // All seeds of the first policy come before those of the next: eager,saver with 1..2 asks for
    // eager 1, eager 2, saver 1, saver 2.
    for (const std::string& policy : arguments.policies)
        for (std::uint32_t seed : seeds) {
            SimulationOptions options;
            options.policy = policy;
            options.seed = seed;
            options.minutes = arguments.minutes;
            options.dataDir = arguments.dataDir;
            options.instantAdverts = arguments.adverts == "instant";
            options.days = arguments.days;
            options.sessionMinutes = arguments.session;
            asked.push_back(options);
        }
    // A daily player's length follows its days and sessions; the bar counts the longest run.
    bool daily = std::find(arguments.policies.begin(), arguments.policies.end(), "daily") != arguments.policies.end();
    // With the default 7 days of 10 minutes, a daily player makes the bar expect 70 minutes per
    // run instead of 10.
    ProgressBar bar(asked.size(), std::max(arguments.minutes, daily ? arguments.days * arguments.session : 0.0));
    RunsProgress progress;
    progress.played = [&bar](std::size_t run, double minute) { bar.played(run, minute); };
    progress.standing = [&bar](std::size_t finished, std::size_t underWay) { bar.show(finished, underWay); };
    std::vector<RunRecord> runs = simulateAll(
        asked, arguments.jobs, [&bar](const RunRecord& run) {
            // The bar is wiped before the summary is printed, as both may share one terminal.
            bar.done();
            printSummary(std::cout, run);
        },
        progress);
    bar.done();
    int code = 0;
    // Each report is tried whatever became of the other, and one failure is enough for the exit
    // code 1.
    if (!arguments.json.empty() && !writeJsonReport(arguments.json, runs, std::cerr)) code = 1;
    if (!arguments.report.empty() && !writeHtmlReport(arguments.report, runs, std::cerr)) code = 1;
    return code;
}

}  // namespace dw::app

#include "simulate/SimulateCommand.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "simulate/PlayPolicy.h"
#include "simulate/RunReport.h"
#include "simulate/SimulationRun.h"

namespace dw::app {

namespace {

struct SimulateArguments {
    std::vector<std::string> policies{"eager"};
    double minutes = 10;
    std::string seeds = "1";
    std::string report, json, dataDir;
} arguments;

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
        std::uint32_t first = seedNumber(text.substr(0, dots)), last = seedNumber(text.substr(dots + 2));
        if (last < first || last - first >= 1000) throw CLI::ValidationError("--seed", "the range " + text + " is empty or too long");
        for (std::uint32_t s = first; s <= last; ++s) seeds.push_back(s);
        return seeds;
    }
    std::istringstream list(text);
    for (std::string one; std::getline(list, one, ',');) seeds.push_back(seedNumber(one));
    return seeds;
}

/// One line on the terminal, redrawn in place: minutes done, level, defeats.
class ProgressBar {
public:
    explicit ProgressBar(std::string label, double minutes) : label_(std::move(label)), minutes_(minutes), shown_(isatty(STDERR_FILENO)) {}
    void show(const RunRecord& sofar, double minuteNow) {
        if (!shown_) return;
        constexpr int kWidth = 30;
        int filled = minutes_ > 0 ? static_cast<int>(kWidth * std::min(minuteNow / minutes_, 1.0)) : kWidth;
        std::cerr << "\r" << label_ << " [" << std::string(static_cast<size_t>(filled), '#')
                  << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << std::fixed << std::setprecision(0)
                  << minuteNow << "/" << minutes_ << " min, level " << sofar.samples.back().level << ", defeats "
                  << sofar.defeats.size() << std::defaultfloat << "   " << std::flush;
    }
    void done() {
        if (shown_) std::cerr << "\r" << std::string(100, ' ') << "\r" << std::flush;
    }

private:
    std::string label_;
    double minutes_;
    bool shown_;
};

}  // namespace

CLI::App& addSimulateCommand(CLI::App& cli) {
    CLI::App* simulate = cli.add_subcommand("simulate", "play the game headless with a play policy and report on the run");
    simulate->add_option("--policy", arguments.policies, "eager, saver, upgrader or idle (several: a,b)")
        ->delimiter(',')
        ->check(CLI::IsMember(policyNames()))
        ->capture_default_str();
    simulate->add_option("--minutes", arguments.minutes, "minutes of play per run")->check(CLI::PositiveNumber)->capture_default_str();
    simulate->add_option("--seed", arguments.seeds, "seed, range (1..3) or list (1,2) of seeds")->capture_default_str();
    simulate->add_option("--report", arguments.report, "write an HTML report of the runs");
    simulate->add_option("--json", arguments.json, "write the runs' data as JSON");
    simulate->add_option("--data-dir", arguments.dataDir, "play on this save instead of a throw-away one (one run only)");
    return *simulate;
}

int runSimulateCommand() {
    std::vector<std::uint32_t> seeds;
    try {
        seeds = parseSeeds(arguments.seeds);
    } catch (const CLI::Error& e) {
        std::cerr << "dicewall simulate: " << e.what() << "\n";
        return 2;
    }
    if (!arguments.dataDir.empty() && seeds.size() * arguments.policies.size() > 1) {
        std::cerr << "dicewall simulate: --data-dir takes one run (one policy, one seed)\n";
        return 2;
    }
    std::vector<RunRecord> runs;
    for (const std::string& policy : arguments.policies)
        for (std::uint32_t seed : seeds) {
            SimulationOptions options;
            options.policy = policy;
            options.seed = seed;
            options.minutes = arguments.minutes;
            options.dataDir = arguments.dataDir;
            ProgressBar bar(policy + " seed " + std::to_string(seed), arguments.minutes);
            runs.push_back(simulate(options, [&bar](const RunRecord& sofar, double minute) { bar.show(sofar, minute); }));
            bar.done();
            printSummary(std::cout, runs.back());
        }
    int code = 0;
    if (!arguments.json.empty() && !writeJsonReport(arguments.json, runs, std::cerr)) code = 1;
    if (!arguments.report.empty() && !writeHtmlReport(arguments.report, runs, std::cerr)) code = 1;
    return code;
}

}  // namespace dw::app

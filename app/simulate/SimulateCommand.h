#pragma once
// `dicewall simulate`: plays the game headless with a play policy for a number of minutes,
// shows a progress bar, prints a summary of each run and writes the run report.
//
//   dicewall simulate --policy eager,upgrader --minutes 60 --seed 1..3 --report runs.html --json runs.json
#include <CLI/CLI.hpp>

namespace dw::app {

/// Adds the subcommand to the command line; runs it (and exits) when it was given.
/// Returns the subcommand so that main can tell whether it ran.
CLI::App& addSimulateCommand(CLI::App& cli);
/// Runs the parsed subcommand; the process's exit code.
int runSimulateCommand();

}  // namespace dw::app

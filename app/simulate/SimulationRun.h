#pragma once
// One simulated run: a fresh game (on a throw-away save on disk unless a data directory
// is given), a play policy taking a turn every half second of the player's clock, and a
// watcher that records what happens frame by frame. The player's clock is the real time
// of the game: a pop-up that stops the game does not stop the clock.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulate/RunRecord.h"

namespace dw::app {

class Game;

struct SimulationOptions {
    std::string policy = "eager";
    double minutes = 10;
    std::uint32_t seed = 1;
    std::filesystem::path dataDir;  ///< empty: a throw-away save in a temporary folder
    bool saveInMemory = false;      ///< no file at all (tests); the game's writes cost nothing
    std::string storeKey;
    double sampleSeconds = 10;  ///< between two samples of the run's record
    /// Rewarded videos answer at once, and the policies press the video claims that pay more;
    /// otherwise no video is ever ready.
    bool instantAdverts = false;
    /// A policy that plays daily: days of one session each, of this many minutes of play
    /// (the server's clock moves on to the same hour of the next day between them).
    int days = 7;
    double sessionMinutes = 10;
};

/// Told now and then how far the run has come.
using ProgressReport = std::function<void(const RunRecord& sofar, double minuteNow)>;

/// A run played a frame at a time, so that several runs can take turns on one thread.
class SimulatedRun {
public:
    /// A fresh game for the run; an unknown policy is a std::invalid_argument.
    explicit SimulatedRun(const SimulationOptions& options);
    ~SimulatedRun();
    SimulatedRun(const SimulatedRun&) = delete;
    SimulatedRun& operator=(const SimulatedRun&) = delete;

    /// Plays one frame (and the player's turn when one is due); false once the run is over.
    bool step(const ProgressReport& progress = {});
    /// Plays what is left of the run and hands over its record.
    RunRecord finish(const ProgressReport& progress = {});
    /// The run's game (a window may draw it between steps).
    Game& game();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

/// Plays the run to its end. An unknown policy is a std::invalid_argument.
RunRecord simulate(const SimulationOptions& options, const ProgressReport& progress = {});

/// How far runs played together have come: each run's minute, told from the run's own
/// thread; and about ten times a second, from the waiting thread, the runs finished and
/// under way.
struct RunsProgress {
    std::function<void(std::size_t run, double minuteNow)> played;
    std::function<void(std::size_t finished, std::size_t underWay)> standing;
};

/// Plays the runs on `jobs` threads at once, each game on a thread of its own, taken up in
/// their order; each record is told (on the calling thread) in that order as soon as the
/// runs before it are done. The records are those of the runs played one at a time.
std::vector<RunRecord> simulateAll(const std::vector<SimulationOptions>& runs, unsigned jobs,
                                   const std::function<void(const RunRecord&)>& told = {}, const RunsProgress& progress = {});

}  // namespace dw::app

#pragma once
// The allowances of the free treats: how many times a mission cycle the player may take the
// x5 claim of the level and boss pop-ups (one count for both), the hub's energy top-up and
// the fight windows' multiplied claims. Their sizes are authored in assets/allowances.json
// (a missing or broken file is reported and the built-in sizes apply); the counts used are
// kept in the sealed store, so a restart keeps them, and the daily reset of the mission
// cycle renews them. Each treat's operation takes its allowance before it pays and refuses
// when none is left, so no control and no direct call pays past it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/content/LoadProblem.h"

namespace dw {

namespace engine {
class Engine;
}

enum class Allowance {
    ClaimX5,
    EnergyTopUp,
    WinClaimX3,
    LoseRewardX2
};
inline constexpr std::array<Allowance, 4> kAllowances{Allowance::ClaimX5, Allowance::EnergyTopUp, Allowance::WinClaimX3,
                                                      Allowance::LoseRewardX2};

/// Uses of each allowance in one mission cycle.
struct AllowanceSizes {
    std::array<std::int32_t, kAllowances.size()> perCycle{3, 1, 1, 1};

    std::int32_t of(Allowance allowance) const { return perCycle[static_cast<std::size_t>(allowance)]; }
    /// The asset's name of an allowance ("claimX5", ...), also its console field "<name>Used".
    static const char* nameOf(Allowance allowance);
    static AllowanceSizes builtIn() { return {}; }
    /// Every allowance must be a whole number from 0 to kMostPerCycle.
    static std::variant<AllowanceSizes, content::LoadProblem> load(const std::filesystem::path& file);
    static constexpr std::int32_t kMostPerCycle = 100;
};

/// The sizes this run uses: assets/allowances.json, read at the first question.
const AllowanceSizes& allowanceSizes(engine::Engine& engine);
/// Reads the counts from the store, once a run: the scenes that offer a treat call it as they start.
void loadAllowances(engine::Engine& engine);
/// Uses left in this cycle (never below 0).
std::int32_t allowanceLeft(engine::Engine& engine, Allowance allowance);
/// Takes one use and writes the count at once; false, taking nothing, when none is left.
bool takeAllowance(engine::Engine& engine, Allowance allowance);
/// The daily reset: every allowance back to its full size.
void renewAllowances(engine::Engine& engine);
/// Seconds of the mission cycle left by the latest server time; none without one.
std::optional<std::int32_t> cycleSecondsLeft(engine::Engine& engine);
/// "HH:MM" of a number of seconds, rounded up to the minute; "--:--" for none.
std::string hoursAndMinutes(std::optional<std::int32_t> seconds);

}  // namespace dw

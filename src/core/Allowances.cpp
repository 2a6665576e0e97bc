// The free treats' allowances: their sizes from the asset, their counts in the sealed store.
#include "core/Allowances.h"

#include <algorithm>
#include <iostream>

#include "core/GameState.h"
#include "core/SaveKeys.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/web/TimeText.h"

namespace dw {

using content::LoadProblem;

namespace {

// The table is indexed by the enum's value, so its order must follow the Allowance enumerators; a
// new one needs its key at the matching place.
const store::IntKey& keyOf(Allowance allowance) {
    static constexpr std::array<const store::IntKey*, kAllowances.size()> kKeys{&keys::claimX5Used, &keys::energyTopUpUsed,
                                                                                &keys::winClaimX3Used, &keys::loseRewardX2Used};
    return *kKeys[static_cast<std::size_t>(allowance)];
}

// Returns a reference, so callers change the run's own count. The last case leaves the switch to
// reach the final return, which gives every path a result.
GuardedInt& usedOf(AllowancesState& state, Allowance allowance) {
    switch (allowance) {
        case Allowance::ClaimX5: return state.claimX5Used;
        case Allowance::EnergyTopUp: return state.energyTopUpUsed;
        case Allowance::WinClaimX3: return state.winClaimX3Used;
        case Allowance::LoseRewardX2: break;
    }
    return state.loseRewardX2Used;
}

/// The run's counts, read from the store at the first question of the run.
AllowancesState& counts(engine::Engine& engine) {
    AllowancesState& state = gameState(engine).Allowances;
    // The store is read once per run; afterwards the counts in memory lead, and each change is
    // written through to the store.
    if (!state.loaded) {
        for (Allowance allowance : kAllowances) usedOf(state, allowance) = keyOf(allowance).read(engine.guardedPrefs());
        state.loaded = true;
    }
    return state;
}

/// The sizes of one run, loaded once.
struct LoadedSizes {
    // Empty until allowanceSizes has settled on the file's sizes or the built-in ones.
    std::optional<AllowanceSizes> sizes;
};

}  // namespace

// These names are the members that load looks for in the JSON file, so changing one here means
// changing the asset too.
const char* AllowanceSizes::nameOf(Allowance allowance) {
    switch (allowance) {
        case Allowance::ClaimX5: return "claimX5";
        case Allowance::EnergyTopUp: return "energyTopUp";
        case Allowance::WinClaimX3: return "winClaimX3";
        case Allowance::LoseRewardX2: break;
    }
    return "loseRewardX2";
}

// Each allowance must be present and valid. The first problem ends the load, so a caller gets a
// complete set of sizes or none.
std::variant<AllowanceSizes, LoadProblem> AllowanceSizes::load(const std::filesystem::path& file) {
    auto read = content::detail::readJson(file);
    if (auto* problem = std::get_if<LoadProblem>(&read)) return *problem;
    const auto& root = std::get<content::detail::JsonDocument>(read).root;
    if (!root.is_object()) return content::detail::problemOf(file, "", "must be an object of allowance sizes");
    AllowanceSizes sizes;
    for (Allowance allowance : kAllowances) {
        const char* name = nameOf(allowance);
        if (!root.contains(name)) return content::detail::problemOf(file, name, "is missing");
        const auto& value = root[name];
        // The type is tested before the value is read, and the range is checked as long long, so a
        // number such as 5000000000 is refused before it could be narrowed to 32 bits. 0 is
        // accepted and means the treat has no uses.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > kMostPerCycle)
            return content::detail::problemOf(file, name, "must be a whole number from 0 to " + std::to_string(kMostPerCycle));
        sizes.perCycle[static_cast<std::size_t>(allowance)] = static_cast<std::int32_t>(value.get<long long>());
    }
    return sizes;
}

// Asking for the counts is enough to make them load, ahead of the first question about a treat.
void loadAllowances(engine::Engine& engine) { counts(engine); }

// The result is kept in the run state, the built-in sizes included, so a bad file is reported once
// and not tried again during the run.
const AllowanceSizes& allowanceSizes(engine::Engine& engine) {
    auto& loaded = engine.runState().get<LoadedSizes>();
    if (loaded.sizes) return *loaded.sizes;
    content::TableLibrary* library = engine.services().tables;
    auto read = AllowanceSizes::load((library ? library->assets() : content::assetsDir()) / "allowances.json");
    if (auto* problem = std::get_if<LoadProblem>(&read)) {
        // The note is added before reporting, so the message also tells which sizes are in force.
        problem->message += "; the built-in allowances apply";
        if (library) library->report(*problem);
        else std::cerr << "dicewall: " << content::describe(*problem) << '\n';
        loaded.sizes = AllowanceSizes::builtIn();
    } else {
        loaded.sizes = std::get<AllowanceSizes>(read);
    }
    return *loaded.sizes;
}

std::int32_t allowanceLeft(engine::Engine& engine, Allowance allowance) {
    // The floor of 0 matters when the stored count exceeds the size: 3 used of an allowance of 2
    // gives 0 left, not -1.
    return std::max(0, allowanceSizes(engine).of(allowance) - usedOf(counts(engine), allowance).get());
}

// Takes one use and returns true, or changes nothing and returns false. Callers should grant the
// treat only on true.
bool takeAllowance(engine::Engine& engine, Allowance allowance) {
    if (allowanceLeft(engine, allowance) <= 0) return false;
    GuardedInt& used = usedOf(counts(engine), allowance);
    used = used.get() + 1;
    // Stored in the same call as the count in memory, so a use taken is not handed back by a
    // restart.
    keyOf(allowance).write(engine.guardedPrefs(), used.get());
    return true;
}

// Zeroes memory and store together. Fetching the state through counts also marks it as loaded, so
// a later question does not read the store again.
void renewAllowances(engine::Engine& engine) {
    AllowancesState& state = counts(engine);
    for (Allowance allowance : kAllowances) {
        usedOf(state, allowance) = 0;
        keyOf(allowance).write(engine.guardedPrefs(), 0);
    }
}

std::optional<std::int32_t> cycleSecondsLeft(engine::Engine& engine) {
    const auto& realTime = gameState(engine).IncomeOffline.realTime;
    // Without the server's time or a store there is no way to place the present in the cycle, so
    // the answer is empty and not 0, which would mean the cycle is over.
    if (!realTime || !engine.services().prefs) return std::nullopt;
    auto now = web::parseTimeText(*realTime);
    auto start = web::parseTimeText(store::TextKey{keys::StartTimeMissions.name, ""}.read(*engine.services().prefs));
    if (!now || !start) return std::nullopt;
    // With a start at 1000, a cycle of 600 and the time at 1450, 150 seconds are left. The clamp
    // gives 0 once the cycle has run out, and the whole cycle when the start lies ahead of the
    // present.
    const std::int64_t left = *start + engine.services().missionCycleSeconds - *now;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, engine.services().missionCycleSeconds));
}

std::string hoursAndMinutes(std::optional<std::int32_t> seconds) {
    if (!seconds) return "--:--";
    // Rounds up to whole minutes, so 1 second still shows "00:01" and "00:00" appears only at 0.
    // For example, 18720 seconds are 312 minutes, shown as "05:12".
    const std::int32_t minutes = (*seconds + 59) / 60;
    auto twoDigits = [](std::int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60);
}

}  // namespace dw

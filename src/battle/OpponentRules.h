#pragma once
// How strong the computer opponent is, as the fight scenes' data sets it: the battle army
// follows the player's army levels and the campaign's difficulty band, and answers the
// units the player sends; the raid base's difficulty roll follows the same progress.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/GameState.h"

namespace dw::battle {

/// The opponent's battle army: its level is the player's mean army level times
/// `levelPerArmyLevel`, plus `levelOffset`, plus `levelPerBand` for each band of
/// `difficultyPerBand` campaign difficulty points, give or take `levelSpread` rolled per
/// battle. Its units take the army tables' health and damage at that level, scaled by
/// the two percentages.
struct OpponentStrength {
    float levelPerArmyLevel = 1;
    float levelOffset = 0;
    std::int32_t difficultyPerBand = 10;
    float levelPerBand = 0.5f;
    std::int32_t levelSpread = 1;
    std::int32_t healthPercent = 100;
    std::int32_t damagePercent = 100;
    std::int32_t answerPercent = 70;  ///< chance a buying decision answers the player's units
};

/// The raid base's difficulty roll: `complexityAtStart` plus `complexityPerArmyLevel` for
/// each army level above 1 (the mean of the four) and `complexityPerBand` for each band
/// of `difficultyPerBand` campaign difficulty points, give or take `spread`, kept to 1..99.
struct RaidProgress {
    float complexityAtStart = 5;
    float complexityPerArmyLevel = 3;
    float complexityPerBand = 3;
    std::int32_t difficultyPerBand = 10;
    std::int32_t spread = 10;
};

/// The player's mean army level over the four types.
inline double meanArmyLevel(const UpgradeArmyState& army) {
    return (army.army1Level.get() + army.army2Level.get() + army.army3Level.get() + army.army4Level.get()) / 4.0;
}

/// The campaign's difficulty band: whole bands of `difficultyPerBand` points.
inline double difficultyBand(const LevelManagerState& campaign, std::int32_t difficultyPerBand) {
    return static_cast<double>(std::max(campaign.levelDifficulty.get(), 0) / std::max(difficultyPerBand, 1));
}

}  // namespace dw::battle

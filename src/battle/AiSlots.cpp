/*
 * Turns the player's progress into a rolled difficulty, the difficulty into a preset, and the
 * preset into a weapon number for each slot. AiSlots does this in awake because each AiActivation
 * reads its id in start; a number set later would not be shown by that start.
 */
#include "battle/AiSlots.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace dw {

const std::vector<AiSlots::Preset>& AiSlots::presets() {
    // Kept in rising order of highestComplexity, since presetFor takes the first band that reaches
    // the roll: 10 gives AiVeryEasy, 11 gives AiEasy.
    static const std::vector<Preset> kPresets = {
        {"AiVeryEasy", 10, -3, 9},
        {"AiEasy", 40, -5, 14},
        {"AiNormal", 70, -7, 19},
        {"AiNormal2", 80, -10, 24},
        {"AiNormal3", 90, -13, 29},
        {"AiHard", 95, -15, 34},
        {"AiVeryHard", 99, -17, 39},
    };
    return kPresets;
}

const AiSlots::Preset& AiSlots::presetFor(std::int32_t roll) {
    for (const Preset& preset : presets())
        if (roll <= preset.highestComplexity) return preset;
    return presets().back();
}

void AiSlots::awake() { FormulaComplexity(); }

double AiSlots::centreComplexity() const {
    const GameState& state = gameState(engine());
    return progress.complexityAtStart + progress.complexityPerArmyLevel * (battle::meanArmyLevel(state.UpgradeArmy) - 1) +
           progress.complexityPerBand * battle::difficultyBand(state.LevelManager, progress.difficultyPerBand);
}

void AiSlots::FormulaComplexity() {
    std::int32_t spread = std::max(progress.spread, 0);
    // The upper end of range is exclusive, hence the + 1. A centre of 42.4 with a spread of 5
    // rolls 37 to 47: up to 40 is AiEasy, above it AiNormal.
    std::int32_t rolled = static_cast<std::int32_t>(std::lround(centreComplexity())) + engine().random().range(-spread, spread + 1);
    gameState(engine()).AiSlots.complexity = std::clamp(rolled, 1, 99);
    Apply(presetFor(gameState(engine()).AiSlots.complexity));
}

// AiVeryEasy draws from -3 to 9, so 3 of its 13 numbers are negative and leave a slot empty.
void AiSlots::Apply(const Preset& preset) {
    for (AiActivation* slot : ai)
        if (slot) slot->id = engine().random().range(preset.lowestId, preset.highestId + 1);
}

void AiSlots::reflect(engine::Reflection& r) {
    r.operation("FormulaComplexity", [this] { FormulaComplexity(); });
    for (const Preset& preset : presets())
        r.operation(std::string(preset.name), [this, &preset] { Apply(preset); });
}

void AiActivation::start() { ActivateWeapon(); }

void AiActivation::ActivateWeapon() {
    if (id < 0 || id >= static_cast<std::int32_t>(weapons.size())) return;
    engine::Object* die = weapons[static_cast<size_t>(id)];
    if (!die) return;
    die->setActive(true);
    gameState(engine()).BattleResources.diceSpawn += 1;
}

void AiActivation::reflect(engine::Reflection& r) {
    r.field("id", &id);
    r.operation("ActivateWeapon", [this] { ActivateWeapon(); });
}

}  // namespace dw

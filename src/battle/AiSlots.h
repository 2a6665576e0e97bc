#pragma once
// The raid's enemy base. When the scene is created, before any slot starts, it rolls the
// raid's difficulty `complexity` (1 to 99) around the player's progress (OpponentRules.h:
// army levels and campaign difficulty) and applies the preset of its band: every slot
// is given a weapon number drawn from the preset's range. A negative number, or one past
// the slot's list of dice, leaves the slot empty; harder presets reach further into the
// lists, where the stronger dice are.
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/OpponentRules.h"
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class AiActivation;

class AiSlots : public engine::Component {
    DW_COMPONENT(AiSlots)
public:
    struct Preset {
        std::string_view name;
        std::int32_t highestComplexity;    ///< the top of its band
        std::int32_t lowestId, highestId;  ///< the weapon numbers it draws, both ends included
    };
    /// The seven presets, by band, easiest first.
    static const std::vector<Preset>& presets();
    /// The preset whose band holds `complexity` (the hardest above 99, the easiest below 1).
    static const Preset& presetFor(std::int32_t complexity);

    std::vector<AiActivation*> ai;  ///< the base's slots, in order
    battle::RaidProgress progress;  ///< scene data

    /// The difficulty the player's progress asks for, before the roll's spread.
    double centreComplexity() const;
    /// Rolls the difficulty and applies its preset.
    void FormulaComplexity();
    /// Gives every slot a weapon number drawn from `preset`'s range.
    void Apply(const Preset& preset);

    void awake() override;
    void reflect(engine::Reflection& r) override;
};

/// One slot of the raid base: when it starts, it shows the die of its weapon number, if
/// its list has one, and counts it among the dice the base placed.
class AiActivation : public engine::Component {
    DW_COMPONENT(AiActivation)
public:
    std::int32_t id = -1;                  ///< weapon number, set by AiSlots before the slot starts
    std::vector<engine::Object*> weapons;  ///< the dice it can show, all inactive at first

    void ActivateWeapon();

    void start() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

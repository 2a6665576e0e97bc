#pragma once
#include "battle/UnitButtons.h"

namespace dw {

class PvpBattle;

/// The player's unit buttons in a battle, paid from PvpBattle's energy at the battle prices.
class SpawnArmyBattle : public UnitButtons {
    DW_COMPONENT(SpawnArmyBattle)
public:
    SpawnArmyBattle() : UnitButtons(battle::kBattleCosts) {}
    PvpBattle* pvpBattle = nullptr;

protected:
    GuardedInt& energy() const override;
    void refresh() override;
};

}  // namespace dw

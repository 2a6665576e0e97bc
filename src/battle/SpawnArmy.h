#pragma once
#include "battle/UnitButtons.h"

namespace dw {

class BattleResources;

/// The player's unit buttons in a raid, paid from BattleResources' energy at the raid prices.
class SpawnArmy : public UnitButtons {
    DW_COMPONENT(SpawnArmy)
public:
    SpawnArmy() : UnitButtons(battle::kRaidCosts) {}
    BattleResources* battleResources = nullptr;

protected:
    GuardedInt& energy() const override;
    void refresh() override;
};

}  // namespace dw

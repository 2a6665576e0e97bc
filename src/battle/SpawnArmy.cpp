/*
 * Makes the unit buttons spend the raid's class-wide energy; the controller is needed only to
 * redraw it.
 */
#include "battle/SpawnArmy.h"

#include "battle/BattleResources.h"

namespace dw {

GuardedInt& SpawnArmy::energy() const { return BattleResourcesState::energyBattle; }
void SpawnArmy::refresh() {
    if (battleResources) battleResources->RefreshResources();
}

}  // namespace dw

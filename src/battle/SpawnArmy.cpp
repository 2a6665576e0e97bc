/*
 * Gives the unit buttons a reference to the raid's shared energy, not a copy.
 */
#include "battle/SpawnArmy.h"

#include "battle/BattleResources.h"

namespace dw {

GuardedInt& SpawnArmy::energy() const { return gameState(engine()).BattleResources.energyBattle; }
void SpawnArmy::refresh() {
    if (battleResources) battleResources->RefreshResources();
}

}  // namespace dw

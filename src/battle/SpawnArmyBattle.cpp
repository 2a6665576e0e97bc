/*
 * Gives the unit buttons a reference to the battle's shared energy, not a copy.
 */
#include "battle/SpawnArmyBattle.h"

#include "battle/PvpBattle.h"

namespace dw {

GuardedInt& SpawnArmyBattle::energy() const { return gameState(engine()).PvpBattle.energyBattle; }
void SpawnArmyBattle::refresh() {
    if (pvpBattle) pvpBattle->RefreshResources();
}

}  // namespace dw

/*
 * Writes straight to the shared raid state, which BattleResources picks up at its next timed test
 * and refresh.
 */
#include "battle/DestroyDice.h"

#include "battle/BattleResources.h"

namespace dw {

void DestroyDice::onDisable() {
    gameState(engine()).BattleResources.diceDeath += 1;
    gameState(engine()).BattleResources.energyBattle += BattleResources::kEnergyPerDie;
}

}  // namespace dw

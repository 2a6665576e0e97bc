/*
 * Credits a fallen die to the class-wide raid state, without needing the controller object.
 */
#include "battle/DestroyDice.h"

#include "battle/BattleResources.h"

namespace dw {

void DestroyDice::onDisable() {
    BattleResourcesState::diceDeath += 1;
    BattleResourcesState::energyBattle += BattleResources::kEnergyPerDie;
}

}  // namespace dw

/*
 * Writes the levels of army types 1 to 4 from the shared game state into four texts when its
 * object is enabled.
 */
#include "upgrades/ArmyLevel.h"

#include "upgrades/UpgradeDisplay.h"

namespace dw {

// A level that changes while the object stays enabled shows only at the next enable.
void ArmyLevel::onEnable() {
    upgrades::showNumber(army1LevelText, gameState(engine()).UpgradeArmy.army1Level);
    upgrades::showNumber(army2LevelText, gameState(engine()).UpgradeArmy.army2Level);
    upgrades::showNumber(army3LevelText, gameState(engine()).UpgradeArmy.army3Level);
    upgrades::showNumber(army4LevelText, gameState(engine()).UpgradeArmy.army4Level);
}

void ArmyLevel::reflect(engine::Reflection& r) {
    r.field("army1LevelText", &army1LevelText);
    r.field("army2LevelText", &army2LevelText);
    r.field("army3LevelText", &army3LevelText);
    r.field("army4LevelText", &army4LevelText);
}

}  // namespace dw

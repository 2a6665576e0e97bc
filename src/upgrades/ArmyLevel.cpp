/*
 * Copies the four levels from the shared army state into the texts on enabling. There is no
 * refresh in between, so a level gained while the display is open appears at the next enabling.
 */
#include "upgrades/ArmyLevel.h"

#include "upgrades/UpgradeDisplay.h"

namespace dw {

void ArmyLevel::onEnable() {
    upgrades::showNumber(army1LevelText, UpgradeArmyState::army1Level);
    upgrades::showNumber(army2LevelText, UpgradeArmyState::army2Level);
    upgrades::showNumber(army3LevelText, UpgradeArmyState::army3Level);
    upgrades::showNumber(army4LevelText, UpgradeArmyState::army4Level);
}

void ArmyLevel::reflect(engine::Reflection& r) {
    r.field("army1LevelText", &army1LevelText);
    r.field("army2LevelText", &army2LevelText);
    r.field("army3LevelText", &army3LevelText);
    r.field("army4LevelText", &army4LevelText);
}

}  // namespace dw

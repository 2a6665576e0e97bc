/*
 * Enters the shared static values of the game's owner classes in the engine's index, each with its
 * address and a closure that puts its initial value back. The initial values repeat those in the
 * header, so a restored run begins as a freshly started application does; a value changed in one
 * place must be changed in the other. Restoring touches memory alone, and saved balances come back
 * when their owners load them from the store.
 */
#include "core/GameState.h"

#include "platform/engine/ClassValues.h"

namespace dw {

namespace {
// Two type parameters let a plain 0 serve as the initial value of a GuardedInt: T is deduced from
// the holder, Initial from the literal, and the assignment converts.
template <class T, class Initial>
void add(const char* name, T& value, Initial initial) {
    // The closure keeps a reference to value, so only objects that outlive the index may be
    // passed, as static members do. It copies initial, because that parameter is gone once add
    // returns.
    engine::ClassValues::instance().add(name, &value, [&value, initial] { value = initial; });
}
}  // namespace

void registerClassValues() {
    // The flag lives across calls, so a second call returns before adding a name twice.
    static bool registered = false;
    if (registered) return;
    registered = true;

    // Zero here is not the new-game balance: ResourcesController::Load replaces it with the stored
    // gold, or 500 when none is stored.
    add("ResourcesController.gold", ResourcesControllerState::gold, 0);
    add("ResourcesController.gem", ResourcesControllerState::gem, 0);

    add("PvPManager.energy", PvPManagerState::energy, 0);
    add("PvPManager.winning", PvPManagerState::winning, 0);
    add("PvPManager.losing", PvPManagerState::losing, 0);

    add("LevelManager.currentLevel", LevelManagerState::currentLevel, 0);
    add("LevelManager.levelDifficulty", LevelManagerState::levelDifficulty, 0);
    add("LevelManager.levelFailed", LevelManagerState::levelFailed, false);
    add("LevelManager.chest", LevelManagerState::chest, 0);

    add("UpgradeTower.currentDamageCard", UpgradeTowerState::currentDamageCard, 0);
    add("UpgradeTower.currentSpeedCard", UpgradeTowerState::currentSpeedCard, 0);
    add("UpgradeTower.currentBulletCard", UpgradeTowerState::currentBulletCard, 0);
    add("UpgradeTower.currentBuilderCard", UpgradeTowerState::currentBuilderCard, 0);
    add("UpgradeTower.currentIncomeCard", UpgradeTowerState::currentIncomeCard, 0);
    add("UpgradeTower.builder", UpgradeTowerState::builder, 0);
    add("UpgradeTower.bullet", UpgradeTowerState::bullet, 0);
    add("UpgradeTower.damagePercent", UpgradeTowerState::damagePercent, 0.0f);
    add("UpgradeTower.attackSpeedPercent", UpgradeTowerState::attackSpeedPercent, 0.0f);

    // Army levels begin at 1, like the fallback of their save keys, while cards, hit points and
    // damage begin at 0.
    add("UpgradeArmy.army1Level", UpgradeArmyState::army1Level, 1);
    add("UpgradeArmy.army2Level", UpgradeArmyState::army2Level, 1);
    add("UpgradeArmy.army3Level", UpgradeArmyState::army3Level, 1);
    add("UpgradeArmy.army4Level", UpgradeArmyState::army4Level, 1);
    add("UpgradeArmy.currentArmy1Card", UpgradeArmyState::currentArmy1Card, 0);
    add("UpgradeArmy.currentArmy2Card", UpgradeArmyState::currentArmy2Card, 0);
    add("UpgradeArmy.currentArmy3Card", UpgradeArmyState::currentArmy3Card, 0);
    add("UpgradeArmy.currentArmy4Card", UpgradeArmyState::currentArmy4Card, 0);
    add("UpgradeArmy.army1Hp", UpgradeArmyState::army1Hp, 0);
    add("UpgradeArmy.army2Hp", UpgradeArmyState::army2Hp, 0);
    add("UpgradeArmy.army3Hp", UpgradeArmyState::army3Hp, 0);
    add("UpgradeArmy.army4Hp", UpgradeArmyState::army4Hp, 0);
    add("UpgradeArmy.army1Damage", UpgradeArmyState::army1Damage, 0);
    add("UpgradeArmy.army2Damage", UpgradeArmyState::army2Damage, 0);
    add("UpgradeArmy.army3Damage", UpgradeArmyState::army3Damage, 0);
    add("UpgradeArmy.army4Damage", UpgradeArmyState::army4Damage, 0);

    add("MissionController.currentValue1", MissionControllerState::currentValue1, 0);
    add("MissionController.currentValue2", MissionControllerState::currentValue2, 0);
    add("MissionController.currentValue3", MissionControllerState::currentValue3, 0);
    add("MissionController.currentValue4", MissionControllerState::currentValue4, 0);
    add("MissionController.currentValue5", MissionControllerState::currentValue5, 0);
    add("MissionController.currentValue6", MissionControllerState::currentValue6, 0);

    add("MissionStars.stars", MissionStarsState::stars, 0);
    add("MobileAds.adsEnergy", MobileAdsState::adsEnergy, 0);
    add("Tutorial.tutorial", TutorialState::tutorial, 1);

    // The empty optional is spelled out because a bare {} gives the template no type to deduce.
    add("IncomeOffline.realTime", IncomeOfflineState::realTime, std::optional<std::string>{});
    // Starts true so that an income check keeps waiting until a poll brings a good server time.
    add("IncomeOffline.errorRT", IncomeOfflineState::errorRT, true);
    add("IncomeOffline.income", IncomeOfflineState::income, 0);

    // Two owners have an energyBattle; the owner prefix keeps their entries apart.
    add("PvpBattle.energyBattle", PvpBattleState::energyBattle, 0);
    add("BattleResources.energyBattle", BattleResourcesState::energyBattle, 0);
    add("BattleResources.diceSpawn", BattleResourcesState::diceSpawn, 0);
    add("BattleResources.diceDeath", BattleResourcesState::diceDeath, 0);
}

}  // namespace dw

/*
 * Describes which level tables each content asset must hold and how many levels they must cover.
 * The list is built once, on first use, and is then either handed whole to the library or searched
 * for one asset by name. Table names are plain strings that must match what readers ask for:
 * MissionManager, for instance, looks up "gemMission1" and "targetMission1".
 */
#include "core/TableAssets.h"

#include <algorithm>

#include "core/DieLevels.h"

namespace dw::content {

namespace {
// Gives every table of the asset the same required level count; tables needing different counts
// can't share one call.
TableAsset track(std::string_view name, const std::vector<std::string>& tables, int levels) {
    TableAsset asset{std::string{name}, {}};
    for (const std::string& table : tables) asset.required.emplace_back(table, levels);
    return asset;
}

std::vector<TableAsset> makeShippedAssets() {
    std::vector<TableAsset> assets{
        track(towerDamageTables, {"damage", "nextLevelDamageCard", "nextLevelDamageGem"}, 1000),
        track(towerAttackSpeedTables, {"attackSpeed", "nextLevelSpeedCard", "nextLevelSpeedGem"}, 100),
        track(towerBulletTables, {"bullet", "nextLevelBulletCard", "nextLevelBulletGem"}, 10),
        track(towerBuilderTables, {"builder", "nextLevelBuilderCard", "nextLevelBuilderGem", "XP"}, 100),
        track(towerIncomeTables, {"income", "nextLevelIncomeCard", "nextLevelIncomeGem"}, 1000),
    };
    for (int armyType = 1; armyType <= 4; ++armyType)
        assets.push_back(track(armyTables(armyType), {"armyHp", "armyDamage", "nextLevelArmyCard", "nextLevelArmyGem", "XP"}, 1000));
    assets.push_back(track(enemyTables, {"health", "gold"}, 1000));
    assets.push_back(track(bossTables, {"health", "gold"}, 1000));
    assets.push_back(track(turretTables, {"range", "projectileSpeed", "damage"}, kDieLevels));
    assets.push_back(track(missionTables,
                           {"XP", "gemMission1", "targetMission1", "goldMission2", "targetMission2", "chestMission3",
                            "targetMission3", "gemMission4", "targetMission4", "goldMission5", "targetMission5",
                            "chestMission6", "targetMission6"},
                           1000));
    // Entries are weapon number plus one, so weapon 0 uses entry 1 and weapon 39 uses entry 40,
    // the last one required.
    assets.push_back(track(raidDiceTables, {"dieLevel", "health", "damage", "shotsPerMinute", "range"}, 40));
    return assets;
}
}  // namespace

std::string armyTables(int armyType) { return "army" + std::to_string(armyType); }

const std::vector<TableAsset>& shippedTableAssets() {
    // A function-local static lives until the program ends and isn't changed after it is built, so
    // references into it, including those from requirementsOf, stay valid.
    static const std::vector<TableAsset> assets = makeShippedAssets();
    return assets;
}

void requireShippedTables(TableLibrary& library) {
    for (const TableAsset& asset : shippedTableAssets()) library.require(asset.name, asset.required);
}

const TableRequirements& requirementsOf(std::string_view assetName) {
    // The result is a reference, so an unknown name needs an empty object that outlives the call.
    static const TableRequirements none;
    const auto& assets = shippedTableAssets();
    const auto found = std::find_if(assets.begin(), assets.end(), [&](const TableAsset& asset) { return asset.name == assetName; });
    return found == assets.end() ? none : found->required;
}

}  // namespace dw::content

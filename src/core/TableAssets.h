#pragma once
// The level-table assets the game ships, with the tables each one must hold and the
// levels they must cover: a track is still looked up at its limit, so its tables reach
// the limit itself (damage 1 to 1000, attack speed 1 to 100, bullets 1 to 10,
// builder 1 to 100, income 1 to 1000, each army type 1 to 1000). The enemy tables are
// indexed by campaign difficulty, the turret tables by die level (entry 1 for die level 0),
// the raid dice by weapon number (0 to 39) plus one.
#include "platform/content/LevelTables.h"
#include "platform/content/TableLibrary.h"

#include <string>
#include <string_view>
#include <vector>

namespace dw::content {

struct TableAsset {
    std::string name;  ///< asset name for TableLibrary, e.g. "tower_damage"
    TableRequirements required;
};

inline constexpr std::string_view towerDamageTables = "tower_damage";
inline constexpr std::string_view towerAttackSpeedTables = "tower_attack_speed";
inline constexpr std::string_view towerBulletTables = "tower_bullet";
inline constexpr std::string_view towerBuilderTables = "tower_builder";
inline constexpr std::string_view towerIncomeTables = "tower_income";
inline constexpr std::string_view enemyTables = "enemy";
inline constexpr std::string_view bossTables = "boss";
/// The mission level's tables: "XP" and the targets and rewards of the six missions, levels 1 to 1000.
inline constexpr std::string_view missionTables = "missions";
inline constexpr std::string_view turretTables = "turret";
inline constexpr std::string_view raidDiceTables = "raid_dice";  ///< by raid weapon number + 1

/// "army1" … "army4" for army types 1 to 4.
std::string armyTables(int armyType);

/// Every shipped table asset: the five tower tracks, the four army types, the enemy, the boss, the turret, the
/// missions, the raid dice.
const std::vector<TableAsset>& shippedTableAssets();

/// Tells the library what the game requires of each asset it ships.
void requireShippedTables(TableLibrary& library);

/// The requirements of a shipped asset; empty for a name the game does not ship.
const TableRequirements& requirementsOf(std::string_view assetName);

}  // namespace dw::content

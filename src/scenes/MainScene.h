#pragma once
// The main scene: the board, the wall defence, the menus and pop-ups. Each subsystem lays
// out its own section; the parts they share are gathered in MainSceneParts while the scene
// is built.
#include "platform/engine/Scene.h"

namespace dw {
class GameController;
class ResourcesController;
class MissionController;
class LevelManager;
class WallDestroy;
}  // namespace dw

namespace dw::scenes {

struct MainSceneParts {
    engine::Object* hud = nullptr;  ///< the always-visible top bar and bottom buttons
    ResourcesController* resources = nullptr;
    GameController* board = nullptr;
    MissionController* missions = nullptr;
    engine::Object* upgradeScreen = nullptr;  ///< holds the upgrade screens' gem counter
    engine::Object* incomePopUp = nullptr;    ///< the offline-income pop-up
    engine::Object* chestShop = nullptr;      ///< holds the chest shop's counters
    LevelManager* levels = nullptr;           ///< the campaign, with the level and boss pop-ups
    WallDestroy* wall = nullptr;              ///< the wall, with the defeat pop-up
};

/// Canvas pixels of the top bar (balances, level, the wave bar); the field begins below it.
inline constexpr float kTopBarHeight = 100;

// World layout, in world units: the camera shows x -4.5..4.5 and y -8..8.
inline constexpr float kWallY = -1.0f;
inline constexpr float kBoardTopY = -2.3f;
inline constexpr int kBoardColumns = 5;
inline constexpr int kBoardRows = 3;
inline constexpr float kCellSpacing = 1.65f;
inline constexpr float kCellSize = 1.45f;

void buildMainScene(engine::Scene& scene);

void buildHud(engine::Scene& scene, MainSceneParts& parts);
void buildBoard(engine::Scene& scene, MainSceneParts& parts);
void buildMenus(engine::Scene& scene, MainSceneParts& parts);
void buildCampaign(engine::Scene& scene, MainSceneParts& parts);        ///< wave spawner, wall, level pop-ups
void buildUpgradeScreens(engine::Scene& scene, MainSceneParts& parts);  ///< tower and army screens
void buildChestShop(engine::Scene& scene, MainSceneParts& parts);       ///< the chest shop and its HUD button
void buildIncomePopUp(engine::Scene& scene, MainSceneParts& parts);     ///< offline income and its pop-up
void buildMissions(engine::Scene& scene, MainSceneParts& parts);        ///< missions, stars, the daily reset
void buildDailyPrize(engine::Scene& scene, MainSceneParts& parts);      ///< the daily-prize calendar
void buildTutorial(engine::Scene& scene, MainSceneParts& parts);        ///< the first-run guidance
void buildBattleHub(engine::Scene& scene, MainSceneParts& parts);       ///< energy, record, the way into fights
void buildServices(engine::Scene& scene, MainSceneParts& parts);        ///< rewarded videos, consent, reminders, tutorial
void buildSettings(engine::Scene& scene, MainSceneParts& parts);        ///< the gear and the settings panel

/// The world position of cell `id` (row by row from the top left).
engine::Vec3 cellPosition(int id);

}  // namespace dw::scenes

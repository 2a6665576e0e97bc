#include "scenes/MainScene.h"

#include "core/ResourcesController.h"
#include "missions/MissionController.h"
#include "platform/engine/Camera.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

// Columns are centred on x 0, while rows run down from kBoardTopY. With five columns, id 7 is row
// 1, column 2, giving x 0 and y -2.3 - 1.65 = -3.95; id 0 gives x -3.3 and y -2.3.
engine::Vec3 cellPosition(int id) {
    int row = id / kBoardColumns;
    int column = id % kBoardColumns;
    float x = (static_cast<float>(column) - (kBoardColumns - 1) / 2.0f) * kCellSpacing;
    float y = kBoardTopY - static_cast<float>(row) * kCellSpacing;
    return {x, y, 0};
}

void buildMainScene(Scene& scene) {
    scene.createObject("Main Camera").addComponent<engine::Camera>().fieldTop = kTopBarHeight;
    MainSceneParts parts;
    Object& controllers = scene.createObject("GameControllers");
    parts.resources = &controllers.addComponent<ResourcesController>();
    parts.missions = &controllers.addComponent<MissionController>();
    buildHud(scene, parts);
    buildMenus(scene, parts);
    // The tower screen starts before the board, so saved dice fire with the upgraded values.
    buildUpgradeScreens(scene, parts);
    buildChestShop(scene, parts);
    buildBoard(scene, parts);
    buildCampaign(scene, parts);
    buildIncomePopUp(scene, parts);
    buildMissions(scene, parts);
    buildDailyPrize(scene, parts);
    buildTutorial(scene, parts);
    buildBattleHub(scene, parts);
    buildServices(scene, parts);
    buildSettings(scene, parts);
}

void buildHud(Scene& scene, MainSceneParts& parts) {
    Object& hud = makePanel(scene, nullptr, "Hud", {0, 0, 540, kTopBarHeight}, {16, 20, 34, 255}).object();
    parts.hud = &hud;
    makeImage(scene, &hud, "GoldIcon", {8, 14, 32, 32}, "gold");
    parts.resources->goldText = &makeText(scene, &hud, "GoldText", {44, 12, 100, 40}, "0", 28, engine::Text::Align::Left);
    parts.resources->goldText->countsWith = "gold";
    makeImage(scene, &hud, "GemIcon", {146, 14, 32, 32}, "gem");
    parts.resources->gemText = &makeText(scene, &hud, "GemText", {182, 12, 76, 40}, "0", 28, engine::Text::Align::Left);
    parts.resources->gemText->countsWith = "gem";
    // Energy follows at x 262 (the battle hub puts it there), then the level; the last 50
    // pixels of the bar are left free.
}

void buildMenus(Scene& scene, MainSceneParts& parts) {
    // The upgrade screens and the chest shop show balances of their own; their screens
    // are laid out by their subsystems and start hidden.
    auto& upgrade = makePanel(scene, nullptr, "UpgradeScreen", {0, 64, 540, 896});
    // buildUpgradeScreens later dereferences this pointer to fill the panel, so the panel has to
    // exist by then even though it stays inactive.
    parts.upgradeScreen = &upgrade.object();
    parts.resources->gemUpgradeText = &makeText(scene, parts.upgradeScreen, "GemUpgradeText", {380, 76, 150, 40}, "0");
    upgrade.object().setActive(false);

    auto& shop = makePanel(scene, nullptr, "ChestShop", {0, 64, 540, 896});
    parts.chestShop = &shop.object();
    parts.resources->goldShopText = &makeText(scene, parts.chestShop, "GoldShopText", {20, 76, 200, 40}, "0");
    parts.resources->gemShopText = &makeText(scene, parts.chestShop, "GemShopText", {320, 76, 200, 40}, "0");
    shop.object().setActive(false);
}

}  // namespace dw::scenes

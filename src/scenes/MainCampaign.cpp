#include "campaign/EnemyLevel.h"
#include "campaign/LevelManager.h"
#include "campaign/WallDestroy.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/WaveSpawner.h"
#include "platform/engine/Physics.h"
#include "scenes/CampaignTemplates.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {
constexpr Rect kPopUpRect{45, 290, 450, 380};

/// The "Reward" line of a pop-up: a label, the gold icon and the amount; returns the amount's text.
engine::Text& rewardLine(Scene& scene, Object& popUp) {
    makeText(scene, &popUp, popUp.name() + "RewardLabel", {75, 470, 180, 44}, label(scene, "Reward"), 30, engine::Text::Align::Left);
    makeImage(scene, &popUp, popUp.name() + "GoldIcon", {255, 474, 36, 36}, "gold");
    return makeText(scene, &popUp, popUp.name() + "RewardText", {300, 470, 170, 44}, "0", 32, engine::Text::Align::Left);
}

void buildLevelDisplay(Scene& scene, MainSceneParts& parts, LevelManager& levels) {
    makeText(scene, parts.hud, "LevelLabel", {370, 12, 80, 40}, label(scene, "Level"), 24, engine::Text::Align::Right);
    levels.levelText = &makeText(scene, parts.hud, "LevelText", {455, 12, 80, 40}, "1", 28, engine::Text::Align::Left);
}

void buildLevelPopUp(Scene& scene, LevelManager& levels) {
    Object& popUp = makePopUp(scene, "LevelPopUp", kPopUpRect, label(scene, "LevelCleared"));
    makeText(scene, &popUp, "LevelClearLabel", {45, 360, 450, 36}, label(scene, "Level"), 26);
    levels.levelClearText = &makeText(scene, &popUp, "LevelClearText", {45, 396, 450, 56}, "1", 48);
    levels.rewardLevelText = &rewardLine(scene, popUp);
    makeButton(scene, &popUp, "LevelClaim", {75, 570, 180, 70}, label(scene, "Claim"), "LevelManager.GetRewardLevel", &levels.object());
    makeButton(scene, &popUp, "LevelClaimX5", {285, 570, 180, 70}, label(scene, "ClaimX5"), "LevelManager.GetRewardLevelX5", &levels.object());
    levels.popUp = &popUp;
}

void buildBossPopUp(Scene& scene, LevelManager& levels) {
    Object& popUp = makePopUp(scene, "BossPopUp", kPopUpRect, label(scene, "BossDefeated"));
    makeText(scene, &popUp, "BossChestText", {45, 380, 450, 60}, label(scene, "LuckyChestAwaits"), 28);
    levels.rewardBossText = &rewardLine(scene, popUp);
    makeButton(scene, &popUp, "BossClaim", {75, 570, 180, 70}, label(scene, "Claim"), "LevelManager.GetRewardBoss", &levels.object());
    makeButton(scene, &popUp, "BossClaimX5", {285, 570, 180, 70}, label(scene, "ClaimX5"), "LevelManager.GetRewardBossX5", &levels.object());
    levels.popUpBoss = &popUp;
}

WallDestroy& buildWall(Scene& scene, MainSceneParts& parts) {
    Object& wall = scene.createObject("Wall");
    wall.transform().localPosition = {0, kWallY, 0};
    engine::Collider::box(wall, {9.5f, 0.3f}, true);
    auto& sprite = wall.addComponent<engine::SpriteRenderer>();
    sprite.picture = "wall";
    sprite.size = {9.0f, 0.3f};
    auto& destroy = wall.addComponent<WallDestroy>();
    destroy.resourcesController = parts.resources;
    destroy.soundLose = &makeSound(scene, "lose");

    Object& popUp = makePopUp(scene, "FailedPopUp", kPopUpRect, label(scene, "WallFallen"));
    makeText(scene, &popUp, "FailedText", {45, 380, 450, 60}, label(scene, "EnemiesBrokeThrough"), 28);
    destroy.rewardLoseText = &rewardLine(scene, popUp);
    joinPopUps(popUp, &makeButton(scene, &popUp, "FailedClose", {60, 570, 130, 70}, label(scene, "Close"), "WallDestroy.ClosePopUp", &wall));
    makeButton(scene, &popUp, "FailedClaim", {205, 570, 130, 70}, label(scene, "Claim"), "WallDestroy.CloseFailed", &wall);
    makeButton(scene, &popUp, "FailedClaimX3", {350, 570, 130, 70}, label(scene, "ClaimX3"), "WallDestroy.CloseFailedX3", &wall);
    destroy.failedPopUp = &popUp;
    return destroy;
}

character::WaveSpawner& buildSpawner(Scene& scene, LevelManager& levels, character::ObjectPool& pool) {
    auto& spawner = scene.createObject("WaveSpawner").addComponent<character::WaveSpawner>();
    spawner.enemyTemplate = kEnemyTemplate;
    spawner.bossTemplate = kBossTemplate;
    spawner.pool = &pool;
    spawner.levelNumber = [] { return static_cast<int>(LevelManagerState::currentLevel); };
    spawner.onLevelEnd = [&levels] { levels.OpenPopUpLevelUp(); };
    spawner.onBossWaveEnd = [&levels](const std::string& msg) { levels.BossEnd(msg); };
    return spawner;
}
}  // namespace

void buildCampaign(Scene& scene, MainSceneParts& parts) {
    EnemyLevel::registerClassValues();
    auto& pool = scene.createObject("Pool").addComponent<character::ObjectPool>();

    auto& levels = scene.createObject("LevelManager").addComponent<LevelManager>();
    levels.resourcesController = parts.resources;
    levels.soundWin = &makeSound(scene, "win");
    buildLevelDisplay(scene, parts, levels);

    WallDestroy& wall = buildWall(scene, parts);
    wall.waveSpawner = &buildSpawner(scene, levels, pool);
    buildLevelPopUp(scene, levels);
    buildBossPopUp(scene, levels);
}

}  // namespace dw::scenes

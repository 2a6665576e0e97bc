/*
 * Builds the campaign part of the main scene: the wall, the wave spawner and its pool, the wave
 * and boss displays, and the pop-ups for a cleared level, a beaten boss and a fallen wall. Each
 * builder creates objects and stores pointers to their texts, bars and pop-ups in the component
 * that drives them. The spawner reports the end of a level or a boss wave to LevelManager through
 * callbacks. buildCampaign fixes the order, since later steps use pointers set by earlier ones.
 */
#include "campaign/EnemyLevel.h"
#include "campaign/LevelManager.h"
#include "campaign/WallDestroy.h"
#include "campaign/WaveDisplay.h"
#include "platform/character/Layers.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/WaveSpawner.h"
#include "platform/engine/Physics.h"
#include "scenes/CampaignTemplates.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

#include <tuple>

namespace dw::scenes {

namespace {
// Shared by the three pop-ups and spans x 45 to 495 and y 290 to 750. Their texts and buttons have
// screen coordinates of their own, so moving this box means moving those too.
constexpr Rect kPopUpRect{45, 290, 450, 460};  // the bottom row holds the video claim

/// The "Reward" line of a pop-up: a label, then gold and gems with their icons; returns the two amounts' texts.
std::pair<engine::Text*, engine::Text*> rewardLine(Scene& scene, Object& popUp) {
    // Object names start with the pop-up's name, so the three reward lines in the scene stay
    // distinct.
    makeText(scene, &popUp, popUp.name() + "RewardLabel", {65, 470, 150, 44}, label(scene, "Reward"), 30, engine::Text::Align::Left);
    makeImage(scene, &popUp, popUp.name() + "GoldIcon", {215, 474, 36, 36}, "gold");
    auto& gold = makeText(scene, &popUp, popUp.name() + "RewardText", {256, 470, 120, 44}, "0", 32, engine::Text::Align::Left);
    makeImage(scene, &popUp, popUp.name() + "GemIcon", {378, 474, 36, 36}, "gem");
    auto& gems = makeText(scene, &popUp, popUp.name() + "RewardGemText", {418, 470, 70, 44}, "0", 32, engine::Text::Align::Left);
    // Gold comes first and gems second; the callers unpack the pair by position with std::tie, and
    // both halves have the same type, so a swap would still compile.
    return {&gold, &gems};
}

// The label is right-aligned and ends at x 444, the number is left-aligned from x 446, so the two
// read as one phrase whatever the length of the translated word.
void buildLevelDisplay(Scene& scene, MainSceneParts& parts, LevelManager& levels) {
    makeText(scene, parts.hud, "LevelLabel", {366, 12, 78, 40}, label(scene, "Level"), 20, engine::Text::Align::Right);
    levels.levelText = &makeText(scene, parts.hud, "LevelText", {446, 12, 40, 40}, "1", 24, engine::Text::Align::Left);
}

void buildLevelPopUp(Scene& scene, LevelManager& levels) {
    Object& popUp = makePopUp(scene, "LevelPopUp", kPopUpRect, label(scene, "LevelCleared"));
    makeText(scene, &popUp, "LevelClearLabel", {45, 360, 450, 36}, label(scene, "Level"), 26);
    levels.levelClearText = &makeText(scene, &popUp, "LevelClearText", {45, 396, 450, 56}, "1", 48);
    std::tie(levels.rewardLevelText, levels.rewardLevelGemText) = rewardLine(scene, popUp);
    // No closing button is handed over here, unlike in the wall's pop-up, so the player leaves
    // through one of the claims.
    joinPopUps(popUp).celebrates = true;
    makeButton(scene, &popUp, "LevelClaim", {75, 570, 180, 70}, label(scene, "Claim"), "LevelManager.GetRewardLevel", &levels.object());
    // Only the five-fold claim is placed under an allowance; the plain claim beside it stays free
    // of that limit. Both call the LevelManager object, not the pop-up.
    underAllowance(scene, makeButton(scene, &popUp, "LevelClaimX5", {285, 570, 180, 70}, label(scene, "ClaimX5"), "LevelManager.GetRewardLevelX5", &levels.object()),
                   Allowance::ClaimX5, "\n");
    levels.popUp = &popUp;
}

// Same layout as the level pop-up, with its own texts and claim actions, so the two rewards are
// filled in and claimed separately.
void buildBossPopUp(Scene& scene, LevelManager& levels) {
    Object& popUp = makePopUp(scene, "BossPopUp", kPopUpRect, label(scene, "BossDefeated"));
    makeText(scene, &popUp, "BossChestText", {45, 380, 450, 60}, label(scene, "LuckyChestAwaits"), 28);
    std::tie(levels.rewardBossText, levels.rewardBossGemText) = rewardLine(scene, popUp);
    joinPopUps(popUp).celebrates = true;
    makeButton(scene, &popUp, "BossClaim", {75, 570, 180, 70}, label(scene, "Claim"), "LevelManager.GetRewardBoss", &levels.object());
    underAllowance(scene, makeButton(scene, &popUp, "BossClaimX5", {285, 570, 180, 70}, label(scene, "ClaimX5"), "LevelManager.GetRewardBossX5", &levels.object()),
                   Allowance::ClaimX5, "\n");
    levels.popUpBoss = &popUp;
}

// Returns the wall's component so that the caller can give it the spawner, which is built later.
// Its resources pointer is taken from the parts and must be set by then.
WallDestroy& buildWall(Scene& scene, MainSceneParts& parts) {
    Object& wall = scene.createObject("Wall");
    wall.transform().localPosition = {0, kWallY, 0};
    // The collider is half a unit wider than the picture, 9.5 against 9.0, so it reaches past the
    // drawn ends of the wall.
    engine::Collider::box(wall, {9.5f, 0.3f}, true);
    auto& sprite = wall.addComponent<engine::SpriteRenderer>();
    sprite.picture = "wall";
    sprite.size = {9.0f, 0.3f};
    auto& destroy = wall.addComponent<WallDestroy>();
    destroy.resourcesController = parts.resources;
    destroy.soundLose = &makeSound(scene, "lose");

    Object& popUp = makePopUp(scene, "FailedPopUp", kPopUpRect, label(scene, "WallFallen"));
    makeText(scene, &popUp, "FailedText", {45, 380, 450, 60}, label(scene, "EnemiesBrokeThrough"), 28);
    std::tie(destroy.rewardLoseText, destroy.rewardLoseGemText) = rewardLine(scene, popUp);
    auto& close = makeButton(scene, &popUp, "FailedClose", {60, 570, 130, 70}, label(scene, "Close"), "WallDestroy.ClosePopUp", &wall);
    // Close is registered as the pop-up's closing button, so leaving this way runs ClosePopUp,
    // while the two claims run actions of their own.
    joinPopUps(popUp, &close);
    auto& claim = makeButton(scene, &popUp, "FailedClaim", {205, 570, 130, 70}, label(scene, "Claim"), "WallDestroy.CloseFailed", &wall);
    auto& triple = makeButton(scene, &popUp, "FailedClaimX3", {350, 570, 130, 70}, label(scene, "ClaimX3"), "WallDestroy.CloseFailedX3", &wall);
    for (engine::Button* choice : {&close, &claim, &triple}) choice->captionGroup = "FailedChoices";  // three ways out, one size
    destroy.failedPopUp = &popUp;
    return destroy;
}

character::WaveSpawner& buildSpawner(Scene& scene, LevelManager& levels, character::ObjectPool& pool) {
    auto& spawner = scene.createObject("WaveSpawner").addComponent<character::WaveSpawner>();
    spawner.enemyTemplate = kEnemyTemplate;
    spawner.bossTemplate = kBossTemplate;
    spawner.pool = &pool;
    // The reference is bound once, to the stored level state, but the number is read on each call,
    // so the spawner follows level changes without being told. The state must outlive the spawner.
    spawner.levelNumber = [&level = gameState(scene.engine()).LevelManager] { return static_cast<int>(level.currentLevel); };
    // The callbacks hold LevelManager by reference, so its pop-ups may be attached after the
    // spawner is built, as long as that happens before a wave ends.
    spawner.onLevelEnd = [&levels] { levels.OpenPopUpLevelUp(); };
    spawner.onBossWaveEnd = [&levels](const std::string& msg) { levels.BossEnd(msg); };
    return spawner;
}
}  // namespace

/// The top bar's second row (the wave bar), the boss warning over the field and the boss's bar.
void buildWaveDisplay(Scene& scene, MainSceneParts& parts, character::WaveSpawner& spawner) {
    // The display sits on an object of its own, apart from the mark, warning and bar it points to,
    // so hiding those does not deactivate it.
    auto& display = scene.createObject("WaveDisplay").addComponent<WaveDisplay>();
    display.spawner = &spawner;
    display.setWaveWord(label(scene, "Wave"));
    display.waveText = &makeText(scene, parts.hud, "WaveText", {12, 64, 130, 32}, "", 22, engine::Text::Align::Left);
    display.waveFill = &makeSlider(scene, parts.hud, "WaveFill", {128, 72, 150, 18});
    display.waveFill->fill = {90, 170, 240, 255};
    Object& mark = makeImage(scene, parts.hud, "WaveBossMark", {280, 64, 32, 32}, "boss").object();
    mark.setActive(false);
    display.bossMark = &mark;

    // The warning and its two lines hang under one plain object, so a single setActive call shows
    // or hides them together; the boss bar below is grouped the same way.
    Object& warning = scene.createObject("BossWarning");
    auto& title = makeText(scene, &warning, "BossWarningText", {0, 200, 540, 64}, label(scene, "BossWave"), 48);
    title.color = {255, 90, 70, 255};
    makeText(scene, &warning, "BossWarningLine", {0, 266, 540, 36}, label(scene, "BossComing"), 26);
    warning.setActive(false);
    display.bossWarning = &warning;

    Object& bar = scene.createObject("BossBar");
    makeText(scene, &bar, "BossBarLabel", {10, 106, 84, 30}, label(scene, "Boss"), 22, engine::Text::Align::Left);
    display.bossFill = &makeSlider(scene, &bar, "BossBarFill", {94, 110, 436, 22});
    display.bossFill->fill = {220, 50, 60, 255};
    bar.setActive(false);
    display.bossBar = &bar;
}

void buildCampaign(Scene& scene, MainSceneParts& parts) {
    character::keepProjectilesToTheirTargets(scene.physics());
    auto& pool = scene.createObject("Pool").addComponent<character::ObjectPool>();

    auto& levels = scene.createObject("LevelManager").addComponent<LevelManager>();
    levels.resourcesController = parts.resources;
    levels.soundWin = &makeSound(scene, "win");
    buildLevelDisplay(scene, parts, levels);

    WallDestroy& wall = buildWall(scene, parts);
    parts.levels = &levels;
    parts.wall = &wall;
    // The wall must exist before this line and the spawner before the next, which dereferences the
    // pointer stored here.
    wall.waveSpawner = &buildSpawner(scene, levels, pool);
    buildWaveDisplay(scene, parts, *wall.waveSpawner);
    buildLevelPopUp(scene, levels);
    buildBossPopUp(scene, levels);
}

}  // namespace dw::scenes

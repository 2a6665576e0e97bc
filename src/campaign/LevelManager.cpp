/*
 * Keeps the campaign's level and difficulty and pays its rewards. start loads both numbers from
 * the store; opening a pop-up stops the game's time, and the claim pays, closes the pop-up, raises
 * the level and lets time run again. Level, difficulty, gold, gems, energy and mission counters
 * are state shared with other classes, and changes to level and difficulty are stored at once.
 */
#include "campaign/LevelManager.h"

#include <string>

#include "core/ResourcesController.h"
#include "core/SaveKeys.h"
#include "missions/MissionController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
void show(engine::Text* text, std::int32_t value) {
    if (text) text->text = std::to_string(value);
}
void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

// At difficulty 7 a rate of 300 gives 2100. Multiplying as unsigned avoids signed overflow, which
// is undefined: 100 × 21474837 comes out as -2147483596.
std::int32_t CampaignReward::goldAt(std::int32_t difficulty) const {
    // 32-bit products, wrapping as the game's arithmetic does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(goldPerDifficulty) * static_cast<std::uint32_t>(difficulty));
}

void LevelManager::start() {
    engine().setTimeScale(1);
    auto& store = engine().guardedPrefs();
    currentLevel = keys::CurrentLevel.read(store);
    levelDifficulty = keys::levelDifficulty.read(store);
    RefreshLevel();
    levelFailed = false;
}

void LevelManager::RefreshLevel() {
    show(levelText, currentLevel);
    show(levelClearText, currentLevel);
}

void LevelManager::LevelUp() {
    currentLevel += 1;
    keys::CurrentLevel.write(engine().guardedPrefs(), currentLevel);
    RefreshLevel();
}

void LevelManager::OpenPopUpLevelUp() {
    if (levelFailed) return;
    if (soundWin) soundWin->play();
    RefreshLevel();
    // The pop-up shows the plain reward. At difficulty 4 that is 400 gold and 1 gem, while the X5
    // claim pays 2000 and 5.
    show(rewardLevelText, kLevelReward.goldAt(levelDifficulty));
    show(rewardLevelGemText, kLevelReward.gems);
    setShown(popUp, true);
    engine().setTimeScale(0);
}

void LevelManager::BossEnd(const std::string&) {
    if (levelFailed) return;
    // The difficulty rises before the reward is worked out, so the amount shown and the amount
    // claimed later both use the new value: going from 3 to 4 shows 300 × 4 = 1200. It is stored
    // here, whereas the level number rises only with the claim.
    levelDifficulty += 1;
    keys::levelDifficulty.write(engine().guardedPrefs(), levelDifficulty);
    show(rewardBossText, kBossReward.goldAt(levelDifficulty));
    show(rewardBossGemText, kBossReward.gems);
    setShown(popUpBoss, true);
    setShown(popUp, false);  // a level pop-up opened by the same wave end gives way
    engine().setTimeScale(0);
}

void LevelManager::GetRewardLevel() { ClaimLevel(kLevelReward); }
void LevelManager::GetRewardLevelX5() { ClaimLevel(kLevelRewardX5); }
void LevelManager::GetRewardBoss() { ClaimBoss(kBossReward); }
void LevelManager::GetRewardBossX5() { ClaimBoss(kBossRewardX5); }

// A claim pays once: only while its pop-up is open (a second press finds it closed).
void LevelManager::ClaimLevel(const CampaignReward& reward) {
    if (popUp && !popUp->activeSelf()) return;
    // Worked out once, so the gold paid and the gold counted for the missions are the same.
    std::int32_t gold = reward.goldAt(levelDifficulty);
    Pay(gold, reward.gems);
    setShown(popUp, false);
    engine().setTimeScale(1);
    LevelUp();
    CountEarnings(gold, reward.gems);
}

// Gold, gems, level, mission counts and energy are all dealt with before loadScene, because the
// claim ends by leaving this scene. At difficulty 2 kBossRewardX5 pays 3000 gold, 25 gems and 5
// energy and sets chest 3.
void LevelManager::ClaimBoss(const CampaignReward& reward) {
    if (popUpBoss && !popUpBoss->activeSelf()) return;
    std::int32_t gold = reward.goldAt(levelDifficulty);
    Pay(gold, reward.gems);
    setShown(popUpBoss, false);
    LevelUp();
    CountEarnings(gold, reward.gems);
    AddEnergy(reward.energy);
    // The open pop-up held the time scale at 0; it is set back before the next scene is asked for.
    engine().setTimeScale(1);
    chest = reward.chest;
    engine().loadScene("Chests");
}

void LevelManager::Pay(std::int32_t gold, std::int32_t gems) {
    ResourcesControllerState::gold += gold;
    ResourcesControllerState::gem += gems;
    // The totals above change with or without a controller; the refresh and the save here need
    // one.
    if (resourcesController) {
        resourcesController->RefreshResources();
        resourcesController->Save();
    }
}

void LevelManager::CountEarnings(std::int32_t gold, std::int32_t gems) {
    // Counters 5 and 6 gather the gold and gems of claims. They are saved at once, before
    // ClaimBoss leaves the scene.
    MissionControllerState::currentValue5 += gold;
    MissionControllerState::currentValue6 += gems;
    MissionController::SaveProgress(engine().guardedPrefs());
}

void LevelManager::AddEnergy(std::int32_t energy) {
    auto& store = engine().guardedPrefs();
    // Energy belongs to the battle hub; where it does not run in this scene, the stored
    // value is the balance (the in-memory one was never loaded and would overwrite it).
    if (scene().componentsNamed("PvPManager").empty()) PvPManagerState::energy = keys::Energy.read(store);
    // With 7 stored, no PvPManager in the scene and a reward of 5, the balance becomes 12 in
    // memory and in the store. Where a PvPManager is present, the value in memory is the one added
    // to.
    PvPManagerState::energy += energy;
    keys::Energy.write(store, PvPManagerState::energy);
}

void LevelManager::reflect(engine::Reflection& r) {
    r.field("currentLevel", &currentLevel);
    r.field("levelDifficulty", &levelDifficulty);
    r.field("levelFailed", &levelFailed);
    r.field("chest", &chest);
    r.field("levelText", &levelText);
    r.field("levelClearText", &levelClearText);
    r.field("popUp", &popUp);
    r.field("popUpBoss", &popUpBoss);
    r.field("rewardLevelText", &rewardLevelText);
    r.field("rewardBossText", &rewardBossText);
    r.field("rewardLevelGemText", &rewardLevelGemText);
    r.field("rewardBossGemText", &rewardBossGemText);
    r.field("soundWin", &soundWin);
    r.operation("RefreshLevel", [this] { RefreshLevel(); });
    r.operation("LevelUp", [this] { LevelUp(); });
    r.operation("OpenPopUpLevelUp", [this] { OpenPopUpLevelUp(); });
    // BossEnd takes the wave's name, so it is entered as an operation with a text argument, unlike
    // the others.
    r.operationText("BossEnd", [this](const std::string& msg) { BossEnd(msg); });
    r.operation("GetRewardLevel", [this] { GetRewardLevel(); });
    r.operation("GetRewardLevelX5", [this] { GetRewardLevelX5(); });
    r.operation("GetRewardBoss", [this] { GetRewardBoss(); });
    r.operation("GetRewardBossX5", [this] { GetRewardBossX5(); });
}

}  // namespace dw

/*
 * Runs the campaign's progress and pays its rewards. The level, the difficulty and the defeat
 * streak live in the shared game state: start loads them from the guarded store, and the methods
 * that change them write them back at once. A wave end opens a pop-up and stops game time; a claim
 * then pays, closes the pop-up and moves the level on. LevelUp leaves the difficulty alone, as
 * only BossEnd raises it here.
 */
#include "campaign/LevelManager.h"

#include <string>

#include "core/Allowances.h"
#include "core/ChestGrant.h"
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

// kBossReward at difficulty 4 gives 300 x 4 = 1200. The factors are multiplied as unsigned because
// signed overflow is undefined in C++.
std::int32_t CampaignReward::goldAt(std::int32_t difficulty) const {
    // 32-bit products, wrapping as the game's arithmetic does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(goldPerDifficulty) * static_cast<std::uint32_t>(difficulty));
}

void LevelManager::start() {
    // Undoes a time scale of 0 that an open pop-up may have left behind, since ClaimBoss does not
    // restart time itself.
    engine().setTimeScale(1);
    auto& store = engine().guardedPrefs();
    gameState(engine()).LevelManager.currentLevel = keys::CurrentLevel.read(store);
    gameState(engine()).LevelManager.levelDifficulty = keys::levelDifficulty.read(store);
    gameState(engine()).LevelManager.defeatsInARow = keys::defeatsInARow.read(store);
    gameState(engine()).LevelManager.stuckHintShown = keys::stuckHintShown.read(store);
    loadAllowances(engine());
    // Has to follow the reads above, because it shows the level they loaded.
    RefreshLevel();
    // The flag lives in the shared state and can outlast the scene; left set, it would keep both
    // pop-ups shut.
    gameState(engine()).LevelManager.levelFailed = false;
}

void LevelManager::RefreshLevel() {
    show(levelText, gameState(engine()).LevelManager.currentLevel);
    show(levelClearText, gameState(engine()).LevelManager.currentLevel);
}

void LevelManager::LevelUp() {
    gameState(engine()).LevelManager.currentLevel += 1;
    keys::CurrentLevel.write(engine().guardedPrefs(), gameState(engine()).LevelManager.currentLevel);
    EndDefeatStreak();
    RefreshLevel();
}

// Memory and store are cleared together, so start cannot bring an ended streak back after a
// restart.
void LevelManager::EndDefeatStreak() {
    auto& state = gameState(engine()).LevelManager;
    state.defeatsInARow = 0;
    state.stuckHintShown = false;
    keys::defeatsInARow.write(engine().guardedPrefs(), 0);
    keys::stuckHintShown.write(engine().guardedPrefs(), false);
}

void LevelManager::OpenPopUpLevelUp() {
    if (gameState(engine()).LevelManager.levelFailed) return;
    if (soundWin) soundWin->play();
    // Still shows the level just cleared: the number goes up only when the reward is claimed.
    RefreshLevel();
    // The pop-up shows the plain reward; an x5 claim pays from its own constant, so at difficulty
    // 3 it shows 300 gold and the x5 claim pays 1500.
    show(rewardLevelText, kLevelReward.goldAt(gameState(engine()).LevelManager.levelDifficulty));
    show(rewardLevelGemText, kLevelReward.gems);
    setShown(popUp, true);
    engine().setTimeScale(0);
}

void LevelManager::BossEnd(const std::string&) {
    if (gameState(engine()).LevelManager.levelFailed) return;
    // Raised before the reward is worked out, so the boss pop-up and its claim both use the new
    // difficulty: beating the boss at 4 shows and pays 300 x 5 = 1500 gold.
    gameState(engine()).LevelManager.levelDifficulty += 1;
    keys::levelDifficulty.write(engine().guardedPrefs(), gameState(engine()).LevelManager.levelDifficulty);
    show(rewardBossText, kBossReward.goldAt(gameState(engine()).LevelManager.levelDifficulty));
    show(rewardBossGemText, kBossReward.gems);
    setShown(popUpBoss, true);
    // The level is not lost with the closed pop-up, because ClaimBoss also calls LevelUp. Leaving
    // both open would let one wave end raise the level twice.
    setShown(popUp, false);  // a level pop-up opened by the same wave end gives way
    engine().setTimeScale(0);
}

void LevelManager::GetRewardLevel() { ClaimLevel(kLevelReward); }
// The x5 claims share one allowance a mission cycle: each takes a use before it pays, and
// none is left, it pays nothing and the pop-up stays open for another claim.
void LevelManager::GetRewardLevelX5() {
    // ClaimLevel makes the same test, but it must also come before takeAllowance, or a second
    // press on a closed pop-up would use up an allowance and pay nothing.
    if (popUp && !popUp->activeSelf()) return;
    if (takeAllowance(engine(), Allowance::ClaimX5)) ClaimLevel(kLevelRewardX5);
}
void LevelManager::GetRewardBoss() { ClaimBoss(kBossReward); }
void LevelManager::GetRewardBossX5() {
    if (popUpBoss && !popUpBoss->activeSelf()) return;
    if (takeAllowance(engine(), Allowance::ClaimX5)) ClaimBoss(kBossRewardX5);
}

// A claim pays once: only while its pop-up is open (a second press finds it closed).
void LevelManager::ClaimLevel(const CampaignReward& reward) {
    if (popUp && !popUp->activeSelf()) return;
    // Worked out once, so the amount paid and the amount counted for the missions are the same.
    std::int32_t gold = reward.goldAt(gameState(engine()).LevelManager.levelDifficulty);
    Pay(gold, reward.gems);
    setShown(popUp, false);
    engine().setTimeScale(1);
    LevelUp();
    CountEarnings(gold, reward.gems);
}

void LevelManager::ClaimBoss(const CampaignReward& reward) {
    if (popUpBoss && !popUpBoss->activeSelf()) return;
    std::int32_t gold = reward.goldAt(gameState(engine()).LevelManager.levelDifficulty);
    Pay(gold, reward.gems);
    setShown(popUpBoss, false);
    LevelUp();
    // The level, the mission counts and the energy are all dealt with before the chest is granted,
    // which comes last because it leads out of this scene.
    CountEarnings(gold, reward.gems);
    AddEnergy(reward.energy);
    grantChest(engine(), reward.chest);
}

void LevelManager::Pay(std::int32_t gold, std::int32_t gems) {
    gameState(engine()).ResourcesController.gold += gold;
    gameState(engine()).ResourcesController.gem += gems;
    // The balances change in memory either way; the display and the save need the controller, so
    // without one they wait for a later save.
    if (resourcesController) {
        resourcesController->RefreshResources();
        resourcesController->Save();
    }
}

void LevelManager::CountEarnings(std::int32_t gold, std::int32_t gems) {
    // The same counter also takes the bounties paid by DestroyOnDeath, so it adds up gold from
    // kills and from claims.
    gameState(engine()).MissionController.currentValue5 += gold;
    gameState(engine()).MissionController.currentValue6 += gems;
    MissionController::SaveProgress(gameState(engine()).MissionController, engine().guardedPrefs());
}

void LevelManager::AddEnergy(std::int32_t energy) {
    auto& store = engine().guardedPrefs();
    // Energy belongs to the battle hub; where it does not run in this scene, the stored
    // value is the balance (the in-memory one was never loaded and would overwrite it).
    if (scene().componentsNamed("PvPManager").empty()) gameState(engine()).PvPManager.energy = keys::Energy.read(store);
    // With 3 stored and the plain boss reward of 1, 4 is written back.
    gameState(engine()).PvPManager.energy += energy;
    keys::Energy.write(store, gameState(engine()).PvPManager.energy);
}

// The campaign numbers are bound to the shared game state and the widgets to this component's own
// members. The operations make the wave-end handlers and the claims callable by name; BossEnd
// alone is registered with a text argument.
void LevelManager::reflect(engine::Reflection& r) {
    r.field("currentLevel", &gameState(engine()).LevelManager.currentLevel);
    r.field("levelDifficulty", &gameState(engine()).LevelManager.levelDifficulty);
    r.field("levelFailed", &gameState(engine()).LevelManager.levelFailed);
    r.field("chest", &gameState(engine()).LevelManager.chest);
    r.field("defeatsInARow", &gameState(engine()).LevelManager.defeatsInARow);
    r.field("stuckHintShown", &gameState(engine()).LevelManager.stuckHintShown);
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
    r.operationText("BossEnd", [this](const std::string& msg) { BossEnd(msg); });
    r.operation("GetRewardLevel", [this] { GetRewardLevel(); });
    r.operation("GetRewardLevelX5", [this] { GetRewardLevelX5(); });
    r.operation("GetRewardBoss", [this] { GetRewardBoss(); });
    r.operation("GetRewardBossX5", [this] { GetRewardBossX5(); });
}

}  // namespace dw

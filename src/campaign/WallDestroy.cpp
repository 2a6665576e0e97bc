/*
 * Runs a defeat from the touch at the wall to the end of the recovery. LevelFailed() counts the
 * defeat, raises levelFailed and stops the game; the ways out all pass through Close(), which
 * pays, restarts time and starts the recovery. The kills and the recovery are sequences that
 * outlast the call that starts them, and defeats_ tells one recovery from another.
 */
#include "campaign/WallDestroy.h"

#include <string>

#include "core/ResourcesController.h"
#include "core/SaveKeys.h"
#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/character/WaveSpawner.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Widgets.h"
#include "platform/store/Saturating.h"

namespace dw {

namespace {
constexpr std::int32_t kLoseGoldPerDifficulty = 50;
constexpr std::int32_t kLoseGems = 1;

// Stops at the 32-bit limit instead of wrapping, so a huge difficulty cannot turn the reward
// negative.
std::int32_t times(std::int32_t a, std::int32_t b) { return store::saturatingMul(a, b); }
}  // namespace

void WallDestroy::onTriggerEnter(engine::Collider& other) {
    if (other.object().layer() != character::kEnemyLayer) return;
    LevelFailed();
}

void WallDestroy::LevelFailed() {
    ++defeats_;
    gameState(engine()).LevelManager.defeatsInARow += 1;
    // The streak is stored at once, so it survives leaving the game; StuckHint reads the same
    // counter.
    keys::defeatsInARow.write(engine().guardedPrefs(), gameState(engine()).LevelManager.defeatsInARow);
    // Shows the single reward that CloseFailed() pays: at difficulty 7 it reads 350.
    if (rewardLoseText) rewardLoseText->text = std::to_string(times(kLoseGoldPerDifficulty, gameState(engine()).LevelManager.levelDifficulty));
    if (rewardLoseGemText) rewardLoseGemText->text = std::to_string(kLoseGems);
    if (soundLose) soundLose->play();
    if (failedPopUp) failedPopUp->setActive(true);
    // Raised before the kills are started, so that they already fall under the defeat.
    gameState(engine()).LevelManager.levelFailed = true;
    DestroyAllEnemy();
    if (waveSpawner) waveSpawner->RestartLevel();
    engine().setTimeScale(0);
}

void WallDestroy::DestroyAllEnemy() { startSequence(KillAllEnemies()); }

engine::Sequence WallDestroy::KillAllEnemies() {
    co_await engine::waitNextFrame();
    // The enemies are looked up after the wait, so the list holds those present in this frame and
    // not ones gone since the defeat.
    for (engine::Object* enemy : scene().findWithTag(character::kEnemyTag))
        if (auto* health = enemy->getComponent<character::Health>()) health->Kill();
}

void WallDestroy::ClosePopUp() { Close(0, 0); }
void WallDestroy::CloseFailed() { Close(kLoseGoldPerDifficulty, kLoseGems); }
// At difficulty 4 this pays 600 gold and 3 gems, against 200 and 1 for CloseFailed().
void WallDestroy::CloseFailedX3() { Close(3 * kLoseGoldPerDifficulty, 3); }

// A way out is taken once: only while the pop-up is open (a second press finds it closed).
void WallDestroy::Close(std::int32_t goldPerDifficulty, std::int32_t gems) {
    // Without a pop-up assigned there is nothing to test, and the call goes through.
    if (failedPopUp && !failedPopUp->activeSelf()) return;
    bool paying = goldPerDifficulty > 0 || gems > 0;
    if (paying) {
        gameState(engine()).ResourcesController.gold += times(goldPerDifficulty, gameState(engine()).LevelManager.levelDifficulty);
        gameState(engine()).ResourcesController.gem += gems;
        if (resourcesController) {
            resourcesController->RefreshResources();
            resourcesController->Save();
        }
    }
    if (failedPopUp) failedPopUp->setActive(false);
    // The recovery is counted in game time, so it would not advance with the scale left at 0.
    engine().setTimeScale(1);
    LevelFailedTimer();
}

void WallDestroy::LevelFailedTimer() { startSequence(RecoverAfterDefeat(defeats_)); }

// A recovery belongs to its defeat: if the wall falls again meanwhile, the later defeat's
// own recovery is the one that ends it.
engine::Sequence WallDestroy::RecoverAfterDefeat(std::int32_t defeat) {
    co_await engine::waitSeconds(kRecoverySeconds);
    // If defeat 2 is closed and the wall falls again 3 seconds later, defeats_ is 3 when this wait
    // ends; 2 does not match and the flag stays up.
    if (defeat == defeats_) gameState(engine()).LevelManager.levelFailed = false;
}

void WallDestroy::reflect(engine::Reflection& r) {
    r.field("failedPopUp", &failedPopUp);
    r.field("soundLose", &soundLose);
    r.field("rewardLoseText", &rewardLoseText);
    r.field("rewardLoseGemText", &rewardLoseGemText);
    r.field("defeats", &defeats_);
    r.operation("LevelFailed", [this] { LevelFailed(); });
    r.operation("ClosePopUp", [this] { ClosePopUp(); });
    r.operation("CloseFailed", [this] { CloseFailed(); });
    r.operation("CloseFailedX3", [this] { CloseFailedX3(); });
    r.operation("DestroyAllEnemy", [this] { DestroyAllEnemy(); });
    r.operation("LevelFailedTimer", [this] { LevelFailedTimer(); });
}

}  // namespace dw

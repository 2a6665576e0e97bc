/*
 * Settles a finished fight once, as a defeat or a victory, and writes the result to the guarded
 * store. The public claims and the video reports only choose amounts and funnel into ClaimDefeat
 * or ClaimVictory, where claimed_ lets the first one through. The totals read in start are the
 * base every payment is added to, so start has to run before a claim.
 */
#include "battle/AdsRaid.h"

#include "battle/RewardedVideo.h"
#include "core/Allowances.h"
#include "core/ChestGrant.h"
#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace dw {

namespace {
bool shown(const engine::Object* window) { return window && window->activeSelf(); }
}  // namespace

void AdsRaid::awake() { self_ = std::make_shared<AdsRaid*>(this); }

// Emptying the shared pointer makes a video report that comes after the scene is gone find null
// instead of a dead component.
void AdsRaid::onDestroy() {
    if (self_) *self_ = nullptr;
}

void AdsRaid::start() {
    store::GuardedPrefs& store = engine().guardedPrefs();
    totalGold = keys::Gold.read(store);
    totalGem = keys::Gem.read(store);
    loadAllowances(engine());
}

void AdsRaid::LoseClaim() { ClaimDefeat(0, 0); }
// The multiplied claims are daily treats: each takes a use of its allowance, only while its
// window still waits for a claim, and pays nothing once none is left.
void AdsRaid::LoseRewardX2() {
    // The order matters: takeAllowance runs last, so a press after a claim does not use up an
    // allowance.
    if (claimed_ || !takeAllowance(engine(), Allowance::LoseRewardX2)) return;
    ClaimDefeat(kDoubleGold, kDoubleGems);
}
void AdsRaid::VideoComplete(bool completed) {
    if (completed) ClaimDefeat(kVideoGold, kVideoGems);
}

void AdsRaid::WinClaim() { ClaimVictory(kClaimGems, kSilverChest); }
void AdsRaid::WinClaimX3() {
    // The defeat window is tested here as well as in ClaimVictory, because by then a use of the
    // allowance would already be spent on a claim that pays nothing.
    if (claimed_ || shown(defeatWindow) || !takeAllowance(engine(), Allowance::WinClaimX3)) return;
    ClaimVictory(kTripleGems, kMagicChest);
}
void AdsRaid::WinVideoComplete(bool completed) {
    if (completed) ClaimVictory(kVideoWinGems, kEpicChest);
}

// With 0 and 0 the balances are not written, but the loss is still counted. With 500 gold at the
// start, the two-fold claim stores 500 + 6000 = 6500.
void AdsRaid::ClaimDefeat(std::int32_t gold, std::int32_t gems) {
    if (claimed_) return;
    claimed_ = true;
    store::GuardedPrefs& store = engine().guardedPrefs();
    if (gold > 0 || gems > 0) {
        totalGold += gold;
        totalGem += gems;
        keys::Gold.write(store, totalGold);
        keys::Gem.write(store, totalGem);
    }
    // The hub does not run here: the record is read from the store, raised and written back.
    gameState(engine()).PvPManager.losing = keys::Losing.read(store);
    gameState(engine()).PvPManager.losing += 1;
    keys::Losing.write(store, gameState(engine()).PvPManager.losing);
    engine().setTimeScale(1);
    engine().loadScene(0);
}

void AdsRaid::ClaimVictory(std::int32_t gems, std::int32_t chest) {
    if (claimed_ || shown(defeatWindow)) return;
    claimed_ = true;
    store::GuardedPrefs& store = engine().guardedPrefs();
    totalGem += gems;
    keys::Gem.write(store, totalGem);
    gameState(engine()).PvPManager.winning = keys::Winning.read(store);
    gameState(engine()).PvPManager.winning += 1;
    keys::Winning.write(store, gameState(engine()).PvPManager.winning);
    grantChest(engine(), chest);
}

void AdsRaid::LoseRewardedVideo() { AskForVideo(&AdsRaid::VideoComplete); }
void AdsRaid::WinRewardedVideo() { AskForVideo(&AdsRaid::WinVideoComplete); }

// Nothing is claimed while the video plays, so another claim may win meanwhile; the report then
// meets claimed_ and pays nothing. An uncompleted video leaves the other claims open.
void AdsRaid::AskForVideo(void (AdsRaid::*report)(bool)) {
    if (claimed_) return;
    if (!battle::rewardedVideoReady(engine())) {
        if (notAds) notAds->setActive(true);
        startSequence(Closed());
        return;
    }
    // The callback holds only a weak reference, so a pending video does not keep the pointer
    // alive.
    std::weak_ptr<AdsRaid*> self = self_;
    battle::showRewardedVideo(engine(), [self, report](bool completed) {
        auto alive = self.lock();
        if (alive && *alive) ((**alive).*report)(completed);
    });
}

engine::Sequence AdsRaid::Closed() {
    // Waits in real time, so the notice goes away on time whatever the time scale is.
    co_await engine::waitRealSeconds(kNotAdsSeconds);
    if (notAds) notAds->setActive(false);
}

void AdsRaid::GoMainScene() { engine().loadScene(0); }

void AdsRaid::reflect(engine::Reflection& r) {
    r.field("totalGold", &totalGold);
    r.field("totalGem", &totalGem);
    r.field("notAds", &notAds);
    r.field("defeatWindow", &defeatWindow);
    r.field("claimed", &claimed_);
    r.operation("LoseClaim", [this] { LoseClaim(); });
    r.operation("LoseRewardedVideo", [this] { LoseRewardedVideo(); });
    r.operationBool("VideoComplete", [this](bool completed) { VideoComplete(completed); });
    r.operation("LoseRewardX2", [this] { LoseRewardX2(); });
    r.operation("WinClaim", [this] { WinClaim(); });
    r.operation("WinRewardedVideo", [this] { WinRewardedVideo(); });
    r.operationBool("WinVideoComplete", [this](bool completed) { WinVideoComplete(completed); });
    r.operation("WinClaimX3", [this] { WinClaimX3(); });
    r.operation("GoMainScene", [this] { GoMainScene(); });
}

}  // namespace dw

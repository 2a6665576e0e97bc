/*
 * Trades rewarded videos for rewards and decides for each report whether it may still pay. A
 * button method passes a completion handler and the pop-up it belongs to to Offer, which numbers
 * the offer and asks the advertising service for a video; the callback runs the handler only while
 * that number stands. update() withdraws an offer whose pop-up has closed, and onDestroy() drops
 * the token the callbacks check. The count of energy videos lives in the shared game state, is
 * saved in the guarded preferences, and the label follows it.
 */
#include "services/MobileAds.h"

#include <string>

#include "campaign/LevelManager.h"
#include "campaign/WallDestroy.h"
#include "core/ResourcesController.h"
#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "platform/services/Adverts.h"

namespace dw {

namespace {
void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

void MobileAds::start() {
    // The saved count goes into the game state first, because the refresh below takes the label's
    // number from there.
    gameState(engine()).MobileAds.adsEnergy = keys::adsEnergy.read(engine().guardedPrefs());
    RefreshEnergyVideos();
    services::AdvertService* ads = engine().services().adverts;
    // A missing service is treated like a missing answer: in both cases the consent pop-up opens
    // and nothing is initialised here.
    if (ads && ads->consentRecorded()) {
        ads->initialise();
        setShown(GDPRPopup, false);
    } else {
        setShown(GDPRPopup, true);  // the consent answer starts the service
    }
}

// An offer stands only while the pop-up that made it stays open: closed even for a frame,
// its report pays nothing.
// The daily reset clears the energy videos from elsewhere: the count follows.
void MobileAds::update() {
    // An offer made without a pop-up, such as the energy video, has no offeredBy_ and passes this
    // test untouched, so only a report or a newer offer ends it.
    if (standingOffer_ && offeredBy_ && !Shown(offeredBy_)) standingOffer_ = 0;
    if (gameState(engine()).MobileAds.adsEnergy != energyVideosShown_) RefreshEnergyVideos();
    privacyPage.tellLateFailure(engine());
}

// This is the only owning pointer, so resetting it expires the weak copies held by callbacks still
// waiting for a report.
void MobileAds::onDestroy() { alive_.reset(); }

bool MobileAds::Shown(const engine::Object* popUp) const { return popUp && popUp->activeSelf() && !popUp->isDestroyed(); }

// With no level manager the pop-up is null and the offer is not tied to one; the handler checks
// the manager again before it pays. The boss and defeat offers work the same way.
void MobileAds::RewardedVideoX3() { Offer(&MobileAds::VideoCompleteX3, levelManager ? levelManager->popUp : nullptr); }
void MobileAds::RewardedVideoBoss() { Offer(&MobileAds::VideoCompleteBoss, levelManager ? levelManager->popUpBoss : nullptr); }
void MobileAds::RewardedVideoFailed() { Offer(&MobileAds::VideoCompleteFailed, wallDestroy ? wallDestroy->failedPopUp : nullptr); }
void MobileAds::RewardedVideoIncome() { Offer(&MobileAds::VideoCompleteIncome, popUpIncome); }

void MobileAds::EnergyVideo() {
    // At a count of 4 the fifth video is still offered and raises the count to 5; from then on the
    // player gets the same notice as when no video is ready.
    if (gameState(engine()).MobileAds.adsEnergy >= kEnergyVideosPerCycle) {
        ShowNotice();
        return;
    }
    Offer(&MobileAds::EnergyVideoComplete, nullptr);
}

void MobileAds::Offer(Handler handler, engine::Object* popUp) {
    services::AdvertService* ads = engine().services().adverts;
    if (!ads || !ads->rewardedVideoReady()) {
        ShowNotice();
        return;
    }
    // Numbers start at 1 because 0 means no offer. A newer offer replaces the older one: if offer
    // 4 is made while 3 is waiting, the report for 3 finds 4 standing, pays nothing and leaves 4
    // in place. The fields are set before the video is requested, so a report that arrives during
    // that call already finds its offer.
    std::int32_t offer = ++offers_;
    standingOffer_ = offer;
    offeredBy_ = popUp;
    std::weak_ptr<bool> alive = alive_;
    ads->showRewardedVideo([this, alive, offer, handler](bool completed) {
        // The token is tested first, since standingOffer_ is read through this component, which
        // may no longer exist.
        if (alive.expired() || standingOffer_ != offer) return;  // the offer is gone: nothing to pay
        // Cleared before the handler runs and whatever the result, so a second report for the same
        // offer pays nothing.
        standingOffer_ = 0;
        (this->*handler)(completed);
    });
}

void MobileAds::ShowNotice() {
    setShown(notAds, true);
    startSequence(HideNotice(++notices_));
}

void MobileAds::CloseNotAds() { setShown(notAds, false); }

void MobileAds::PolicyUrl() { privacyPage.open(engine()); }
void MobileAds::ClosePolicyNotice() { privacyPage.closeNotice(); }

// A notice shown again meanwhile stays its own full time.
engine::Sequence MobileAds::HideNotice(std::int32_t notice) {
    co_await engine::waitRealSeconds(kNoticeSeconds);
    // If notice 1 opens at 0 s and notice 2 at 1.5 s, the first timer ends at 2 s, sees that the
    // latest number is 2 and does nothing; the second hides the notice at 3.5 s.
    if (notice == notices_) setShown(notAds, false);
}

// Three times the level reward; pays only while the level pop-up is open.
void MobileAds::VideoCompleteX3(bool completed) {
    if (completed && levelManager) levelManager->ClaimLevel(LevelManager::kLevelRewardVideo);
}

// Three times the boss reward and the silver chest, granted as every chest is.
void MobileAds::VideoCompleteBoss(bool completed) {
    if (completed && levelManager) levelManager->ClaimBoss(LevelManager::kBossRewardVideo);
}

void MobileAds::VideoCompleteFailed(bool completed) {
    if (completed && wallDestroy) wallDestroy->CloseFailed();
}

// Twice the offline income and 2 gems, paid as the pop-up's own claims are (once per offer).
void MobileAds::VideoCompleteIncome(bool completed) {
    if (completed && resourcesController) resourcesController->PayIncome(kIncomeVideoTimes);
}

void MobileAds::EnergyVideoComplete(bool completed) {
    if (!completed) return;
    // An unfinished video does not use up one of the cycle's videos, as the count rises only past
    // the check above. The refresh also records the new count as shown, so update() does not
    // rebuild the label for it.
    gameState(engine()).MobileAds.adsEnergy += 1;
    RefreshEnergyVideos();
    keys::adsEnergy.write(engine().guardedPrefs(), gameState(engine()).MobileAds.adsEnergy);
    if (levelManager) levelManager->AddEnergy(kEnergyPerVideo);  // no upper limit
}

void MobileAds::RefreshEnergyVideos() {
    energyVideosShown_ = gameState(engine()).MobileAds.adsEnergy;
    // The limit is written out in this text, so it has to change together with
    // kEnergyVideosPerCycle.
    if (adsEnergyText) adsEnergyText->text = std::to_string(static_cast<std::int32_t>(gameState(engine()).MobileAds.adsEnergy)) + "/5";
}

void MobileAds::reflect(engine::Reflection& r) {
    r.field("adsEnergy", &gameState(engine()).MobileAds.adsEnergy);
    r.field("adsEnergyText", &adsEnergyText);
    r.field("notAds", &notAds);
    r.field("GDPRPopup", &GDPRPopup);
    r.field("popUpIncome", &popUpIncome);
    r.field("standingOffer", &standingOffer_);
    r.operation("RewardedVideoX3", [this] { RewardedVideoX3(); });
    r.operation("RewardedVideoBoss", [this] { RewardedVideoBoss(); });
    r.operation("RewardedVideoFailed", [this] { RewardedVideoFailed(); });
    r.operation("RewardedVideoIncome", [this] { RewardedVideoIncome(); });
    r.operation("EnergyVideo", [this] { EnergyVideo(); });
    r.operation("CloseNotAds", [this] { CloseNotAds(); });
    r.operation("PolicyUrl", [this] { PolicyUrl(); });
    r.operation("ClosePolicyNotice", [this] { ClosePolicyNotice(); });
    r.field("policyNotice", &privacyPage.notice);
    r.field("policyNoticeText", &privacyPage.reasonText);
    r.operationBool("VideoCompleteX3", [this](bool c) { VideoCompleteX3(c); });
    r.operationBool("VideoCompleteBoss", [this](bool c) { VideoCompleteBoss(c); });
    r.operationBool("VideoCompleteFailed", [this](bool c) { VideoCompleteFailed(c); });
    r.operationBool("VideoCompleteIncome", [this](bool c) { VideoCompleteIncome(c); });
    r.operationBool("EnergyVideoComplete", [this](bool c) { EnergyVideoComplete(c); });
}

}  // namespace dw

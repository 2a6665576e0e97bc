#include "campaign/LevelManager.h"
#include "campaign/WallDestroy.h"
#include "core/PopUpOpen.h"
#include "platform/content/Assets.h"
#include "platform/content/Localisation.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "services/GDPR.h"
#include "services/GameServicesController.h"
#include "services/MobileAds.h"
#include "services/PushNotification.h"
#include "services/SaveNotice.h"

namespace dw::scenes {

namespace {
constexpr Color kVideoColor{46, 150, 90, 255};

/// The wide video claim along the bottom of a reward pop-up.
void videoClaim(Scene& scene, Object* popUp, const std::string& label, const std::string& operation) {
    // A pop-up that was not built simply gets no video button, so callers can pass the field
    // without checking it.
    if (!popUp) return;
    // The button takes its name from the pop-up, which keeps the names apart when several pop-ups
    // receive a claim. The operation "RewardedVideoX3" becomes the binding
    // "MobileAds.RewardedVideoX3".
    makeButton(scene, popUp, popUp->name() + "Video", {75, 660, 390, 70}, label, "MobileAds." + operation)
        .color = kVideoColor;
}

/// Shown for a while when no video can be offered; OK closes it sooner.
Object& buildNotAds(Scene& scene, MobileAds& ads) {
    Object& notice = makePanel(scene, nullptr, "NotAds", {70, 380, 400, 150}, {120, 40, 40, 255}).object();
    makeText(scene, &notice, "NotAdsText", {86, 392, 368, 50}, label(scene, "NoVideoNow"), 26);
    // The OK button calls back into the MobileAds component, so its target is that component's
    // object and not the notice.
    joinPopUps(notice, &makeButton(scene, &notice, "NotAdsOk", {200, 450, 140, 60}, label(scene, "OK"), "MobileAds.CloseNotAds",
                                   &ads.object()));
    notice.setActive(false);
    return notice;
}

/// Why the privacy page did not open, over the consent pop-up; OK closes it.
void buildPolicyNotice(Scene& scene, MobileAds& ads) {
    Object& notice = makePopUp(scene, "PolicyNotice", {50, 340, 440, 290}, label(scene, "PrivacyPolicy"));
    // Both lines start empty and are handed to ads.privacyPage, because the reason and the address
    // are known only when opening the page fails.
    ads.privacyPage.reasonText = &makeText(scene, &notice, "PolicyNoticeLine", {70, 404, 400, 76}, "", 22);
    ads.privacyPage.addressText = &makeText(scene, &notice, "PolicyNoticeAddress", {60, 484, 420, 40}, "", 20);
    joinPopUps(notice, &makeButton(scene, &notice, "PolicyNoticeOk", {190, 546, 160, 60}, label(scene, "OK"),
                                   "MobileAds.ClosePolicyNotice", &ads.object()));
    ads.privacyPage.notice = &notice;
    ads.privacyPage.errorSound = &makeSound(scene, "error");
}

Object& buildConsentPopUp(Scene& scene, MobileAds& ads) {
    Object& popUp = makePopUp(scene, "GDPRPopup", {45, 220, 450, 480}, label(scene, "AdvertsAndPrivacy"));
    makeText(scene, &popUp, "GDPRQuestion", {65, 290, 410, 150}, label(scene, "ConsentQuestion"), 24);
    makeText(scene, &popUp, "GDPRLater", {65, 446, 410, 40}, label(scene, "ConsentEitherWay"), 20).color = {180, 180, 200, 255};
    makeButton(scene, &popUp, "PolicyUrl", {95, 504, 350, 50}, label(scene, "PrivacyPolicy"), "MobileAds.PolicyUrl", &ads.object())
        .color = {52, 58, 84, 255};
    // GDPR sits on the pop-up itself, which is why the No and Yes buttons below target &popUp,
    // while the privacy button above targets the MobileAds object.
    popUp.addComponent<GDPR>();
    makeButton(scene, &popUp, "GDPRNo", {75, 600, 180, 70}, label(scene, "No"), "GDPR.NoButtonPressed", &popUp).color = {90, 90, 110, 255};
    makeButton(scene, &popUp, "GDPRYes", {285, 600, 180, 70}, label(scene, "Yes"), "GDPR.YesButtonPressed", &popUp);
    return popUp;
}

/// Ten energy for a video, at most five times a mission cycle, with the count beside it; the
/// play mark tells it is a video.
void buildEnergyVideo(Scene& scene, MainSceneParts& parts, MobileAds& ads) {
    makeButton(scene, parts.hud, "EnergyVideo", {366, 64, 164, 34},
               content::withValue(label(scene, "VideoPlusEnergy"), std::to_string(MobileAds::kEnergyPerVideo)), "MobileAds.EnergyVideo",
               &ads.object())
        .color = kVideoColor;
    ads.adsEnergyText = &makeText(scene, parts.hud, "AdsEnergyText", {316, 64, 46, 34}, "0/5", 22, engine::Text::Align::Right);
}
/// The records of the local player profile, on the left under the shop.
void buildLeaderboardButton(Scene& scene, MainSceneParts& parts) {
    Object& services = scene.createObject("GameServices");
    services.addComponent<GameServicesController>();
    const Rect rect{6, 186, 78, 76};
    auto& open = makeButton(scene, parts.hud, "LeaderboardButton", rect, "", "GameServicesController.ShowLeaderboard", &services);
    open.color = {90, 80, 160, 255};
    makeImage(scene, &open.object(), "LeaderboardButtonPicture", {rect.x + rect.w / 2 - 18, rect.y + 6, 36, 36}, "star");
    makeText(scene, &open.object(), "LeaderboardButtonCaption", {rect.x, rect.y + 42, rect.w, 24}, label(scene, "Records"), 18);
}
}  // namespace

/// What a run that could not use its save folder shows: its progress will not be kept.
void buildSaveNotice(Scene& scene) {
    Object& notice = makePopUp(scene, "SaveNotKept", {45, 300, 450, 320}, label(scene, "SaveNotKeptTitle"));
    makeText(scene, &notice, "SaveNotKeptText", {65, 370, 410, 150}, label(scene, "SaveNotKept"), 24);
    auto& teller = scene.createObject("SaveNotice").addComponent<SaveNotice>();
    teller.notice = &notice;
    auto& ok = makeButton(scene, &notice, "SaveNotKeptClose", {190, 530, 160, 60}, label(scene, "OK"), "SaveNotice.Close",
                          &teller.object());
    joinPopUps(notice, &ok);
}

void buildServices(Scene& scene, MainSceneParts& parts) {
    scene.createObject("PushNotification").addComponent<PushNotification>().seriesFile = content::assetsDir() / "reminders.json";
    auto& ads = scene.createObject("MobileAds").addComponent<MobileAds>();
    ads.resourcesController = parts.resources;
    ads.popUpIncome = parts.incomePopUp;
    ads.levelManager = parts.levels;
    ads.wallDestroy = parts.wall;
    ads.popUpIncome = parts.incomePopUp;
    buildEnergyVideo(scene, parts, ads);
    buildLeaderboardButton(scene, parts);
    if (parts.levels && parts.levels->popUp) parts.levels->popUp->addComponent<ReviewInApp>();  // after a cleared level
    if (parts.levels) {
        videoClaim(scene, parts.levels->popUp, label(scene, "VideoClaimX3"), "RewardedVideoX3");
        videoClaim(scene, parts.levels->popUpBoss, label(scene, "VideoClaimBoss"), "RewardedVideoBoss");
    }
    if (parts.wall) videoClaim(scene, parts.wall->failedPopUp, label(scene, "VideoClaimDefeat"), "RewardedVideoFailed");
    ads.GDPRPopup = &buildConsentPopUp(scene, ads);
    buildPolicyNotice(scene, ads);  // after the consent pop-up, so it lies over it
    ads.notAds = &buildNotAds(scene, ads);
    buildSaveNotice(scene);
}

}  // namespace dw::scenes

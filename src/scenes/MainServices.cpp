#include "campaign/LevelManager.h"
#include "campaign/WallDestroy.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "services/GDPR.h"
#include "services/GameServicesController.h"
#include "services/MobileAds.h"
#include "services/PushNotification.h"
#include "platform/content/Assets.h"

namespace dw::scenes {

namespace {
constexpr Color kVideoColor{46, 150, 90, 255};

/// The wide video claim along the bottom of a reward pop-up.
void videoClaim(Scene& scene, Object* popUp, const std::string& label, const std::string& operation) {
    if (!popUp) return;
    makeButton(scene, popUp, popUp->name() + "Video", {75, 660, 390, 70}, label, "MobileAds." + operation)
        .color = kVideoColor;
}

/// Shown for a while when no video can be offered; OK closes it sooner.
Object& buildNotAds(Scene& scene, MobileAds& ads) {
    Object& notice = makePanel(scene, nullptr, "NotAds", {70, 380, 400, 150}, {120, 40, 40, 255}).object();
    makeText(scene, &notice, "NotAdsText", {70, 396, 400, 44}, "No video available now", 26);
    joinPopUps(notice, &makeButton(scene, &notice, "NotAdsOk", {200, 450, 140, 60}, "OK", "MobileAds.CloseNotAds", &ads.object()));
    notice.setActive(false);
    return notice;
}

Object& buildConsentPopUp(Scene& scene) {
    Object& popUp = makePopUp(scene, "GDPRPopup", {45, 230, 450, 500}, "Adverts and privacy");
    const char* lines[] = {"Watching a short video pays", "bigger rewards. May our advert", "partners use data about this",
                           "device to choose the adverts?"};
    float y = 300;
    for (const char* line : lines) {
        makeText(scene, &popUp, "GDPRLine" + std::to_string(static_cast<int>(y)), {65, y, 410, 36}, line, 24);
        y += 38;
    }
    makeText(scene, &popUp, "GDPRLater", {65, y + 8, 410, 32}, "You can watch videos either way.", 20).color = {180, 180, 200, 255};
    popUp.addComponent<GDPR>();
    makeButton(scene, &popUp, "GDPRNo", {75, 620, 180, 70}, "No", "GDPR.NoButtonPressed", &popUp).color = {90, 90, 110, 255};
    makeButton(scene, &popUp, "GDPRYes", {285, 620, 180, 70}, "Yes", "GDPR.YesButtonPressed", &popUp);
    return popUp;
}

/// Ten energy for a video, at most five times a mission cycle, with the count beside it.
void buildEnergyVideo(Scene& scene, MainSceneParts& parts, MobileAds& ads) {
    makeButton(scene, parts.hud, "EnergyVideo", {390, 64, 140, 34}, "+10 energy", "MobileAds.EnergyVideo", &ads.object())
        .color = kVideoColor;
    ads.adsEnergyText = &makeText(scene, parts.hud, "AdsEnergyText", {316, 64, 70, 34}, "0/5", 22, engine::Text::Align::Right);
}
/// The records of the local player profile, on the left under the shop.
void buildLeaderboardButton(Scene& scene, MainSceneParts& parts) {
    Object& services = scene.createObject("GameServices");
    services.addComponent<GameServicesController>();
    const Rect rect{6, 186, 78, 76};
    auto& open = makeButton(scene, parts.hud, "LeaderboardButton", rect, "", "GameServicesController.ShowLeaderboard", &services);
    open.color = {90, 80, 160, 255};
    makeImage(scene, &open.object(), "LeaderboardButtonPicture", {rect.x + rect.w / 2 - 18, rect.y + 6, 36, 36}, "star");
    makeText(scene, &open.object(), "LeaderboardButtonCaption", {rect.x, rect.y + 42, rect.w, 24}, "Records", 18);
}
}  // namespace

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
        videoClaim(scene, parts.levels->popUp, "Watch a video: x3", "RewardedVideoX3");
        videoClaim(scene, parts.levels->popUpBoss, "Watch a video: x3 + silver chest", "RewardedVideoBoss");
    }
    if (parts.wall) videoClaim(scene, parts.wall->failedPopUp, "Watch a video: claim", "RewardedVideoFailed");
    ads.GDPRPopup = &buildConsentPopUp(scene);
    ads.notAds = &buildNotAds(scene, ads);
}

}  // namespace dw::scenes

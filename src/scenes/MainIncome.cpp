// The offline-income pop-up of the main scene: the gold earned while away, claimed once,
// two-fold after a rewarded video (MobileAds) or three-fold. The pop-up stops
// the game while it is open; Escape leaves it open, since it offers a reward to claim.
#include "core/IncomeOffline.h"
#include "core/ResourcesController.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

void buildIncomePopUp(Scene& scene, MainSceneParts& parts) {
    auto& income = parts.resources->object().addComponent<IncomeOffline>();
    parts.resources->incomeOffline = &income;
    parts.resources->soundError = &makeSound(scene, "noResources");

    Object& popUp = makePopUp(scene, "IncomePopUp", {45, 290, 450, 380}, wordOf(scene, content::WordIDs::OfflineEarnings));
    makeText(scene, &popUp, "IncomeAwayText", {45, 360, 450, 36}, label(scene, "WhileYouWereAway"), 26);
    makeImage(scene, &popUp, "IncomeGoldIcon", {150, 420, 44, 44}, "gold");
    income.offlineIncomeText = &makeText(scene, &popUp, "OfflineIncomeText", {200, 416, 200, 52}, "0", 44,
                                         engine::Text::Align::Left);
    Object& controller = parts.resources->object();
    makeButton(scene, &popUp, "IncomeClaim", {60, 570, 130, 70}, label(scene, "Claim"), "ResourcesController.ClaimIncome", &controller);
    auto& video = makeButton(scene, &popUp, "IncomeClaimVideo", {205, 570, 130, 70}, label(scene, "VideoX2"), "MobileAds.RewardedVideoIncome");
    video.color = {150, 90, 200, 255};
    auto& triple = makeButton(scene, &popUp, "IncomeClaimX3", {350, 570, 130, 70}, label(scene, "ClaimX3"),
                              "ResourcesController.ClaimIncomeX3", &controller);
    triple.color = kClaimColor;
    joinPopUps(popUp);
    income.popUpIncome = &popUp;
    parts.incomePopUp = &popUp;
}

}  // namespace dw::scenes

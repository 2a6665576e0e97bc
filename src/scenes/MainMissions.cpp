// The mission panel of the main scene: the countdown of the cycle, the stars bar with its
// two star chests, and six mission rows (title, progress bar with its numbers, the picture
// and amount of the reward, go button over the claim button). MissionManager and
// MissionStars sit on the always-active "Missions" object, so the countdown and the daily
// reset run while the panel is closed; the panel itself is opened from the HUD through its
// PopUpOpen, and the game stops while it is shown.
#include <string>
#include <tuple>

#include "core/PopUpOpen.h"
#include "core/ResourcesController.h"
#include "core/TableAssets.h"
#include "missions/MissionManager.h"
#include "missions/MissionStars.h"
#include "platform/content/XPComponent.h"
#include "scenes/ChestsScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {

constexpr Color kRowColor{34, 40, 64, 255};
constexpr Color kGoColor{200, 130, 40, 255};
constexpr float kRowTop = 232;
constexpr float kRowStep = 102;

/// The picture of what mission n pays: the chest it grants, or the balance it adds to.
std::string rewardPicture(int n) {
    if (const int chest = MissionManager::chestOf(n)) return chestPicture(chest);
    switch (MissionManager::paysOf(n)) {
        case MissionManager::Pays::Energy: return "energy";
        case MissionManager::Pays::Gold: return "gold";
        default: return "gem";
    }
}

void buildRow(Scene& scene, Object& panel, MissionManager& manager, Object& holder, int n) {
    const float y = kRowTop + kRowStep * static_cast<float>(n - 1);
    const std::string name = "Mission" + std::to_string(n);
    auto& mission = manager.missions[static_cast<std::size_t>(n - 1)];
    Object& row = makePanel(scene, &panel, name + "Row", {20, y, 500, 92}, kRowColor).object();
    mission.row = &row;
    mission.title = &makeText(scene, &row, name + "Title", {36, y + 8, 330, 34}, "", 24, engine::Text::Align::Left);
    auto& bar = makeSlider(scene, &row, name + "Bar", {36, y + 54, 330, 22});
    mission.bar = &bar;
    mission.progressText = &makeText(scene, &row, name + "Progress", {36, y + 54, 330, 22}, "0/0", 18);
    makeImage(scene, &row, name + "RewardPicture", {386, y + 8, 36, 36}, rewardPicture(n));
    mission.rewardText = &makeText(scene, &row, name + "RewardText", {426, y + 8, 90, 36}, "0", 26, engine::Text::Align::Left);
    auto& claim = makeButton(scene, &row, name + "Claim", {386, y + 48, 124, 38}, label(scene, "Claim"),
                             "MissionManager." + name + "Completed", &holder);
    claim.color = kClaimColor;
    auto& go = makeButton(scene, &row, name + "Go", {386, y + 48, 124, 38}, label(scene, "Go"), "MissionManager.Go", &holder);
    go.color = kGoColor;
    mission.goButton = &go.object();
}

void buildStars(Scene& scene, Object& panel, MissionStars& stars, Object& holder) {
    makeText(scene, &panel, "MissionTimeLabel", {20, 124, 250, 36}, label(scene, "NewMissionsIn"), 24, engine::Text::Align::Left);
    stars.timerText = &makeText(scene, &panel, "MissionTimer", {270, 124, 250, 36}, "", 26, engine::Text::Align::Right);
    makeImage(scene, &panel, "StarsIcon", {20, 172, 36, 36}, "star");
    auto& bar = makeSlider(scene, &panel, "StarsBar", {62, 178, 296, 26});
    bar.maxValue = MissionStars::kSecondRewardStars;
    bar.fill = {240, 200, 60, 255};
    stars.sliderReward = &bar;
    stars.reward1 = &makeButton(scene, &panel, "StarReward1", {368, 166, 74, 50}, "", "MissionStars.OpenReward1", &holder);
    stars.reward2 = &makeButton(scene, &panel, "StarReward2", {448, 166, 74, 50}, "", "MissionStars.OpenReward2", &holder);
    // Each shows the chest it grants and the stars it needs.
    for (auto [button, needs, chest] : {std::tuple{stars.reward1, MissionStars::kFirstRewardStars, MissionStars::kFirstRewardChest},
                                        std::tuple{stars.reward2, MissionStars::kSecondRewardStars, MissionStars::kSecondRewardChest}}) {
        Rect r = button->rect;
        makeImage(scene, &button->object(), button->object().name() + "Chest", {r.x + 4, r.y + 8, 34, 34}, chestPicture(chest));
        makeText(scene, &button->object(), button->object().name() + "Stars", {r.x + 40, r.y + 8, 30, 34}, std::to_string(needs), 24);
    }
}

}  // namespace

void buildMissions(Scene& scene, MainSceneParts& parts) {
    // The tables wake first: the missions read them when they wake.
    auto& tables = scene.createObject("MissionTables").addComponent<content::XPComponent>();
    Object& holder = scene.createObject("Missions");
    tables.asset = std::string(content::missionTables);
    auto& manager = holder.addComponent<MissionManager>();
    auto& stars = holder.addComponent<MissionStars>();
    manager.XPComponent = &tables;
    manager.resourcesController = parts.resources;
    manager.soundError = &makeSound(scene, "noResources");

    Object& panel = makePanel(scene, nullptr, "MissionPanel", {0, 64, 540, 896}, {20, 24, 40, 255}).object();
    panel.addComponent<StopsGameWhileShown>();  // however it is opened, it covers the board
    makeText(scene, &panel, "MissionPanelTitle", {0, 76, 540, 44}, label(scene, "DailyMissions"), 34);
    buildStars(scene, panel, stars, holder);
    for (int n = 1; n <= MissionManager::kMissions; ++n) buildRow(scene, panel, manager, holder, n);

    auto& open = makeButton(scene, parts.hud, "MissionsButton", {374, 872, 78, 76}, "", "MissionManager.Open", &holder);
    makeImage(scene, &open.object(), "MissionsButtonPicture", {395, 878, 36, 36}, "star");
    makeText(scene, &open.object(), "MissionsButtonCaption", {374, 914, 78, 24}, label(scene, "Missions"), 18);
    auto& opener = holder.addComponent<PopUpOpen>();
    opener.menu = &panel;
    opener.closeSound = &makeSound(scene, "click");
    manager.panelOpener = &opener;
    joinPopUps(panel, &makeButton(scene, &panel, "MissionPanelClose", {190, 868, 160, 60}, label(scene, "Close"), "PopUpOpen.CloseMenu", &holder));
    panel.setActive(false);
}

}  // namespace dw::scenes

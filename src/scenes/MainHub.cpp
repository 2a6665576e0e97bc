// The battle hub of the main scene: opened from the HUD's Battle button through a
// PopUpOpen, it shows the energy and the fight record and leads into the two fight
// scenes, with its loading panels and its two notices; the energy shows in the top bar too.
#include "battle/LoadingBattle.h"
#include "battle/PvPManager.h"
#include "core/PopUpOpen.h"
#include "platform/content/Localisation.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {
constexpr Color kScreenColor{20, 24, 40, 255};
constexpr Color kRowColor{34, 40, 64, 255};
constexpr Color kBattleColor{200, 60, 60, 255};
constexpr Color kRaidColor{200, 120, 30, 255};

/// A label naming the price of a fight ("A fight costs {} energy.").
std::string withCost(Scene& scene, std::string_view name) {
    return content::withValue(label(scene, name), std::to_string(PvPManager::kEntryCost));
}

/// One figure of the record: a caption above a number; returns the number's text.
engine::Text& figure(Scene& scene, Object& hub, const std::string& name, Rect rect, std::string caption) {
    makePanel(scene, &hub, name + "Box", rect, kRowColor);
    makeText(scene, &hub, name + "Caption", {rect.x, rect.y + 10, rect.w, 30}, std::move(caption), 22);
    return makeText(scene, &hub, name + "Text", {rect.x, rect.y + 44, rect.w, 50}, "0", 40);
}

/// A pop-up box with a title; hidden.
Object& modal(Scene& scene, const std::string& name, Rect box, std::string title) {
    Object& panel = makePanel(scene, nullptr, name, box, kPopUpColor).object();
    makeText(scene, &panel, name + "Title", {box.x, box.y + 18, box.w, 44}, std::move(title), 32);
    panel.setActive(false);
    return panel;
}

/// A loading panel whose countdown (LoadingBattle or LoadingTimer) runs while it is shown.
template <class Countdown>
Object& loadingPanel(Scene& scene, const std::string& name, std::string title) {
    Object& panel = modal(scene, name, {70, 330, 400, 300}, std::move(title));
    makeText(scene, &panel, name + "Line", {70, 400, 400, 34}, label(scene, "LookingForOpponent"), 24);
    panel.addComponent<Countdown>().timerText = &makeText(scene, &panel, name + "Timer", {70, 450, 400, 110}, "10", 90);
    joinPopUps(panel);  // it cannot be cancelled
    return panel;
}

Object& notice(Scene& scene, const std::string& name, std::string title, std::string line, const std::string& close, Object& owner) {
    Object& panel = modal(scene, name, {70, 360, 400, 250}, std::move(title));
    makeText(scene, &panel, name + "Line", {80, 430, 380, 70}, std::move(line), 24);
    joinPopUps(panel, &makeButton(scene, &panel, name + "Close", {190, 526, 160, 60}, label(scene, "OK"), "PvPManager." + close, &owner));
    return panel;
}
}  // namespace

void buildBattleHub(Scene& scene, MainSceneParts& parts) {
    // The hub's component lives on an object that is always active, so it loads the energy
    // and the record when the main scene starts, whether the hub is open or not.
    Object& owner = scene.createObject("PvPManager");
    auto& manager = owner.addComponent<PvPManager>();
    makeImage(scene, parts.hud, "EnergyIcon", {262, 14, 32, 32}, "energy");
    manager.energyTopText = &makeText(scene, parts.hud, "EnergyText", {298, 12, 66, 40}, "0", 26, engine::Text::Align::Left);
    manager.energyTopText->countsWith = "energy";
    Object& hub = makePanel(scene, nullptr, "BattleHub", {0, 64, 540, 896}, kScreenColor).object();
    makeText(scene, &hub, "BattleHubTitle", {0, 86, 540, 56}, label(scene, "Battles"), 44);
    makeImage(scene, &hub, "HubEnergyIcon", {196, 160, 44, 44}, "energy");
    manager.energyText = &makeText(scene, &hub, "HubEnergyText", {246, 158, 160, 48}, "0", 40, engine::Text::Align::Left);
    manager.winningText = &figure(scene, hub, "Wins", {20, 230, 160, 104}, label(scene, "Wins"));
    manager.losingText = &figure(scene, hub, "Losses", {190, 230, 160, 104}, label(scene, "Losses"));
    manager.winPercentText = &figure(scene, hub, "WinPercent", {360, 230, 160, 104}, label(scene, "WinRate"));

    auto& battle = makeButton(scene, &hub, "BattleButton", {40, 380, 460, 120}, label(scene, "Battle"), "PvPManager.BattleLoading", &owner);
    battle.color = kBattleColor;
    makeText(scene, &hub, "BattleLine", {40, 450, 460, 40}, withCost(scene, "BattleEntry"), 22);
    auto& raid = makeButton(scene, &hub, "RaidButton", {40, 520, 460, 120}, label(scene, "Raid"), "PvPManager.RaidLoading", &owner);
    raid.color = kRaidColor;
    makeText(scene, &hub, "RaidLine", {40, 590, 460, 40}, withCost(scene, "RaidEntry"), 22);
    // The top-up is a daily help for a player out of energy, not a tap that replaces it.
    auto& topUp = makeButton(scene, &hub, "Energy100Button", {120, 670, 300, 70},
                             content::withValue(label(scene, "PlusEnergy"), std::to_string(PvPManager::kEnergyGift)), "PvPManager.EnergyTopUp", &owner);
    underAllowance(scene, topUp, Allowance::EnergyTopUp, "\n").heldBack =
        [&state = gameState(scene.engine()).PvPManager, reason = content::withValue(label(scene, "TopUpBelow"), std::to_string(PvPManager::kEntryCost))] {
            return state.energy < PvPManager::kEntryCost ? std::string{} : reason;
        };
    hub.setActive(false);

    // The HUD's Battle button opens the hub and stops the game; the hub's Close resumes it.
    auto& open = makeButton(scene, parts.hud, "BattleHubButton", {456, 872, 78, 76}, "", "PopUpOpen.OpenMenu");
    Object& opener = open.object();
    open.target = &opener;
    makeImage(scene, &opener, "BattleHubButtonPicture", {477, 878, 36, 36}, "flagEngland");
    makeText(scene, &opener, "BattleHubButtonCaption", {456, 914, 78, 24}, label(scene, "Battle"), 18);
    auto& popUp = opener.addComponent<PopUpOpen>();
    popUp.menu = &hub;
    popUp.closeSound = &makeSound(scene, "click");
    joinPopUps(hub, &makeButton(scene, &hub, "BattleHubClose", {190, 868, 160, 60}, label(scene, "Close"), "PopUpOpen.CloseMenu", &opener));

    manager.loadingBattle = &loadingPanel<LoadingBattle>(scene, "LoadingBattle", label(scene, "Battle"));
    manager.loadingRaid = &loadingPanel<LoadingTimer>(scene, "LoadingRaid", label(scene, "Raid"));
    manager.errorNetwork = &notice(scene, "ErrorNetwork", label(scene, "NoConnection"), label(scene, "ServerUnreachable"),
                                   "CloseErrorNetwork", owner);
    manager.notEnergy = &notice(scene, "NotEnergy", label(scene, "NotEnoughEnergy"), withCost(scene, "FightCosts"), "CloseNotEnergy",
                                owner);
}

}  // namespace dw::scenes

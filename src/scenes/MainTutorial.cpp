// The first-run guidance's three overlays, and what tells the tutorial that a lesson is at
// hand: the board for merging, the upgrade screens for upgrading, and the wave spawner that
// holds a new game's first level until the first die. Beside them, the hint for a player
// stuck at a level, which names the screen that would help.
#include "board/Tutorial.h"
#include "campaign/StuckHint.h"
#include "campaign/WallDestroy.h"
#include "core/PopUpOpen.h"
#include "platform/character/WaveSpawner.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "upgrades/UpgradeArmy.h"
#include "upgrades/UpgradeTower.h"

namespace dw::scenes {

namespace {
constexpr Color kOverlayColor{34, 52, 92, 255};
constexpr Color kHighlight{255, 214, 102, 255};

struct StepLayout {
    const char* name;
    Rect panel;
    const char* title;  ///< labels of the word lists
    const char* text;
    const char* button;
    const char* operation;
    float arrowX;  ///< where the arrow under the panel points (canvas x); negative: none
};

Object& buildStep(Scene& scene, Tutorial& tutorial, const StepLayout& step) {
    Object& overlay = makePanel(scene, nullptr, step.name, step.panel, kOverlayColor).object();
    const Rect& p = step.panel;
    makeText(scene, &overlay, std::string(step.name) + "Title", {p.x + 12, p.y + 14, p.w - 24, 44}, label(scene, step.title), 32).color =
        kHighlight;
    makeText(scene, &overlay, std::string(step.name) + "Text", {p.x + 16, p.y + 66, p.w - 32, 106}, label(scene, step.text), 24);
    auto& next = makeButton(scene, &overlay, std::string(step.name) + "Next", {p.x + p.w / 2 - 90, p.y + p.h - 84, 180, 66},
                            label(scene, step.button), std::string("Tutorial.") + step.operation, &tutorial.object());
    if (step.arrowX >= 0)
        makeText(scene, &overlay, std::string(step.name) + "Arrow", {step.arrowX - 30, p.y + p.h - 6, 60, 40}, "▼", 36)
            .color = kHighlight;
    joinPopUps(overlay, &next);
    overlay.setActive(false);
    return overlay;
}

/// Step 2's two pointers, moved over the equal dice when the step shows.
void buildMergePointers(Scene& scene, Tutorial& tutorial) {
    tutorial.cellSize = kCellSize;
    for (size_t i = 0; i < tutorial.mergePointers.size(); ++i) {
        auto& pointer = makeText(scene, tutorial.step2, "TutorialStep2Pointer" + std::to_string(i + 1), {0, 0, 60, 40}, "▼", 36);
        pointer.color = kHighlight;
        tutorial.mergePointers[i] = &pointer;
    }
}

/// Any tower track or army type whose upgrade the player can buy now.
std::function<bool()> towerUpgradeAffordable(Scene& scene) {
    auto towers = scene.componentsOfType<UpgradeTower>();
    UpgradeTower* tower = towers.empty() ? nullptr : towers.front();
    return [tower] {
        for (const auto& track : UpgradeTower::trackRecords())
            if (tower && tower->CanUpgrade(track.id)) return true;
        return false;
    };
}

std::function<bool()> armyUpgradeAffordable(Scene& scene) {
    auto armies = scene.componentsOfType<UpgradeArmy>();
    UpgradeArmy* army = armies.empty() ? nullptr : armies.front();
    return [army] {
        for (int type = 1; type <= UpgradeArmy::kTypes; ++type)
            if (army && army->CanUpgradeType(type)) return true;
        return false;
    };
}

std::function<bool()> anyUpgradeAffordable(Scene& scene) {
    return [tower = towerUpgradeAffordable(scene), army = armyUpgradeAffordable(scene)] { return tower() || army(); };
}

/// Where the hint sends the player: the HUD button `opener` and the screen it opens.
StuckHint::Pointer pointTo(Scene& scene, const char* opener, const char* line, const char* go) {
    StuckHint::Pointer pointer{label(scene, line), label(scene, go)};
    if (Object* button = scene.find(opener)) {
        pointer.opener = button->getComponent<engine::Button>();
        if (auto* open = button->getComponent<PopUpOpen>()) pointer.screen = open->menu;
    }
    return pointer;
}

void buildStuckHint(Scene& scene, MainSceneParts& parts, Tutorial& tutorial) {
    auto& hint = scene.createObject("StuckHint").addComponent<StuckHint>();
    Object& popUp = makePopUp(scene, "StuckHintPopUp", {45, 330, 450, 330}, label(scene, "StuckTitle"));
    hint.lineText = &makeText(scene, &popUp, "StuckHintText", {70, 400, 400, 130}, "", 26);
    hint.goButton = &makeButton(scene, &popUp, "StuckHintGo", {75, 560, 200, 70}, "", "StuckHint.Go", &hint.object());
    hint.goButton->color = kClaimColor;
    joinPopUps(popUp, &makeButton(scene, &popUp, "StuckHintClose", {295, 560, 170, 70}, label(scene, "Close"), "StuckHint.Close", &hint.object()));
    hint.popUp = &popUp;
    hint.defeatWindow = parts.wall ? parts.wall->failedPopUp : nullptr;
    hint.towerUpgradeReady = towerUpgradeAffordable(scene);
    hint.armyUpgradeReady = armyUpgradeAffordable(scene);
    hint.tutorialShowing = [&tutorial] { return tutorial.StepWaiting(); };
    hint.pointers = {pointTo(scene, "TowerButton", "StuckUpgrade", "OpenTower"), pointTo(scene, "ArmyButton", "StuckArmy", "OpenArmy"),
                     pointTo(scene, "ShopButton", "StuckShop", "OpenShop")};
}
}  // namespace

// Built after the campaign and the upgrade screens, so the tutorial's start comes after the
// campaign's: step 1 stops the game the campaign has just set running.
void buildTutorial(Scene& scene, MainSceneParts& parts) {
    auto& tutorial = scene.createObject("Tutorial").addComponent<Tutorial>();
    tutorial.board = parts.board;
    tutorial.upgradeAffordable = anyUpgradeAffordable(scene);
    for (auto* spawner : scene.componentsOfType<character::WaveSpawner>())
        spawner->holdsLevelStart = [&tutorial] { return tutorial.WaitsForFirstDie(); };
    tutorial.step1 = &buildStep(scene, tutorial,
                                {"TutorialStep1", {40, 560, 460, 270}, "TutorialWelcome", "TutorialBuy", "LetsGo", "StartPlaying", 270});
    tutorial.step2 = &buildStep(scene, tutorial,
                                {"TutorialStep2", {40, 240, 460, 270}, "TutorialMergeTitle", "TutorialMerge", "GotIt", "Step2end", -1});
    buildMergePointers(scene, tutorial);
    tutorial.step3 = &buildStep(scene, tutorial,
                                {"TutorialStep3", {20, 560, 460, 270}, "TutorialUpgradeTitle", "TutorialUpgrade", "GotIt", "Step3end", 86});
    buildStuckHint(scene, parts, tutorial);
}

}  // namespace dw::scenes

// The first-run guidance's three overlays, and what tells the tutorial that a lesson is at
// hand: the board for merging, the upgrade screens for upgrading, and the wave spawner that
// holds a new game's first level until the first die.
#include "board/Tutorial.h"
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
std::function<bool()> anyUpgradeAffordable(Scene& scene) {
    auto towers = scene.componentsOfType<UpgradeTower>();
    auto armies = scene.componentsOfType<UpgradeArmy>();
    UpgradeTower* tower = towers.empty() ? nullptr : towers.front();
    UpgradeArmy* army = armies.empty() ? nullptr : armies.front();
    return [tower, army] {
        for (const auto& track : UpgradeTower::trackRecords())
            if (tower && tower->CanUpgrade(track.id)) return true;
        for (int type = 1; type <= UpgradeArmy::kTypes; ++type)
            if (army && army->CanUpgradeType(type)) return true;
        return false;
    };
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
}

}  // namespace dw::scenes

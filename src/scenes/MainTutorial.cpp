#include <vector>

#include "board/Tutorial.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {
constexpr Color kOverlayColor{34, 52, 92, 255};
constexpr Color kHighlight{255, 214, 102, 255};

struct StepLayout {
    const char* name;
    Rect panel;
    const char* title;
    std::vector<const char*> lines;
    const char* button;
    const char* operation;
    float arrowX;  ///< where the arrow under the panel points (canvas x); negative: none
};

Object& buildStep(Scene& scene, Tutorial& tutorial, const StepLayout& step) {
    Object& overlay = makePanel(scene, nullptr, step.name, step.panel, kOverlayColor).object();
    const Rect& p = step.panel;
    makeText(scene, &overlay, std::string(step.name) + "Title", {p.x, p.y + 14, p.w, 44}, step.title, 32).color = kHighlight;
    float y = p.y + 66;
    int n = 0;
    for (const char* line : step.lines) {
        makeText(scene, &overlay, std::string(step.name) + "Line" + std::to_string(++n), {p.x + 16, y, p.w - 32, 34}, line, 24);
        y += 36;
    }
    auto& next = makeButton(scene, &overlay, std::string(step.name) + "Next", {p.x + p.w / 2 - 90, p.y + p.h - 84, 180, 66},
                            step.button, std::string("Tutorial.") + step.operation, &tutorial.object());
    if (step.arrowX >= 0)
        makeText(scene, &overlay, std::string(step.name) + "Arrow", {step.arrowX - 30, p.y + p.h - 6, 60, 40}, "▼", 36)
            .color = kHighlight;
    joinPopUps(overlay, &next);
    overlay.setActive(false);
    return overlay;
}
}  // namespace

// Built after the campaign, so the tutorial's start comes after the campaign's: step 1
// stops the game the campaign has just set running.
void buildTutorial(Scene& scene, MainSceneParts&) {
    auto& tutorial = scene.createObject("Tutorial").addComponent<Tutorial>();
    tutorial.step1 = &buildStep(scene, tutorial,
                                {"TutorialStep1", {40, 560, 460, 270}, "Welcome, Commander!",
                                 {"Enemies march on your wall.", "Press Buy to place a die on the board:", "every die is a turret."},
                                 "Let's go", "StartPlaying", 270});
    tutorial.step2 = &buildStep(scene, tutorial,
                                {"TutorialStep2", {40, 300, 460, 270}, "Merge dice",
                                 {"Drag a die onto an equal one:", "the two become one stronger die.", "Stronger dice hit harder."},
                                 "Got it", "Step2end", -1});
    tutorial.step3 = &buildStep(scene, tutorial,
                                {"TutorialStep3", {20, 560, 460, 270}, "Grow stronger",
                                 {"Tower and Army open the upgrades:", "spend the cards from chests", "and your gems there."},
                                 "Got it", "Step3end", 86});
}

}  // namespace dw::scenes

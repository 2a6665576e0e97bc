// A player's click on a button, and why one would not reach it.
#include "console/ButtonPress.h"

#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "window/PointerRouter.h"

namespace dw::app {

// Halves the size and adds it to the corner: a rect at 10, 20 of size 100 by 40 gives 60, 40.
engine::Vec2 centreOf(const engine::Button& button) {
    const engine::Rect& rect = button.rect;
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// The first reason that applies wins, so a button both hidden and greyed is reported as Hidden.
PressProblem pressProblem(const engine::Scene& scene, const engine::Button& button) {
    const engine::Object& object = button.object();
    if (object.isDestroyed() || !object.activeInHierarchy()) return PressProblem::Hidden;
    if (!button.interactable) return PressProblem::Greyed;
    // The hit test is asked about the same point that click uses, so a button with only its centre
    // covered counts as Covered even if its edges show.
    if (engine::buttonAt(scene, centreOf(button)) != &button) return PressProblem::Covered;
    return PressProblem::None;
}

std::string describe(PressProblem problem, const engine::Scene& scene, const engine::Button& button) {
    switch (problem) {
        case PressProblem::None: return "it can be pressed";
        case PressProblem::Hidden: return "it is not showing";
        case PressProblem::Greyed: return "it is greyed out";
        case PressProblem::Covered:
            // The top pop-up is named only when it sits on another object than the button;
            // otherwise the vaguer wording below is used.
            if (const engine::PopUp* top = engine::topPopUp(scene); top && &top->object() != &button.object())
                return "it lies under the pop-up " + top->object().name();
            return "something else lies over it";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

// Press and release share one point and no frame is run between them, so nothing can move under
// the pointer in the meantime. The result is the router's answer to the release.
bool click(engine::Engine& engine, PointerRouter& router, const engine::Button& button) {
    engine::Vec2 at = centreOf(button);
    router.press(engine, at);
    return router.release(engine, at);
}

std::vector<engine::Button*> buttonsNamed(engine::Scene& scene, const std::string& name) {
    std::vector<engine::Button*> found;
    for (engine::Button* button : scene.componentsOfType<engine::Button>())
        if (button->object().name() == name) found.push_back(button);
    return found;
}

}  // namespace dw::app

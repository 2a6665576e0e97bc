#pragma once
// A player's click on a button: down and up on its centre, routed as the window routes the
// pointer. The console's `press NAME` and the simulated player both press through here, so
// a button a script cannot press is one a player cannot press either.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace dw::engine {
class Button;
class Engine;
class Scene;
}  // namespace dw::engine

namespace dw::app {

class PointerRouter;

/// Why a click on a button would not reach it.
enum class PressProblem {
    None,     ///< a click presses it
    Hidden,   ///< destroyed, or its object or a parent is inactive
    Greyed,   ///< showing but disabled
    Covered,  ///< another widget (an open pop-up, a panel) lies over its centre
};

engine::Vec2 centreOf(const engine::Button& button);
PressProblem pressProblem(const engine::Scene& scene, const engine::Button& button);
/// The problem in words, naming what covers the button.
std::string describe(PressProblem problem, const engine::Scene& scene, const engine::Button& button);
/// Presses and releases the pointer on the button's centre; true when the release pressed it.
bool click(engine::Engine& engine, PointerRouter& router, const engine::Button& button);
/// The scene's buttons on objects named `name`, in scene order.
std::vector<engine::Button*> buttonsNamed(engine::Scene& scene, const std::string& name);

}  // namespace dw::app

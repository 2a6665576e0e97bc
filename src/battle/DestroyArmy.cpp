/*
 * Ties the end of a raid unit to the defeat test: start() looks the controller up by name, and
 * onDisable() schedules the unit's removal and asks for the test.
 */
#include "battle/DestroyArmy.h"

#include "battle/BattleResources.h"
#include "platform/engine/Scene.h"

namespace dw {

void DestroyArmy::start() {
    engine::Object* controller = scene().find(BattleResources::kObjectName);
    battleResources = controller ? controller->getComponent<BattleResources>() : nullptr;
    if (battleResources) controller_ = controller->weak_from_this();
}

void DestroyArmy::onDisable() {
    scene().destroy(object(), kRemovalSeconds);
    // When a scene is torn down the controller can go before the unit, so the raw component
    // pointer is used only while its object is alive and still in the scene.
    auto controller = controller_.lock();
    if (battleResources && controller && scene().holds(controller.get())) battleResources->CheckDeathArmy();
}

void DestroyArmy::reflect(engine::Reflection& r) {
    r.operation("CheckDeathArmy", [this] {
        if (battleResources && scene().holds(controller_.lock().get())) battleResources->CheckDeathArmy();
    });
}

}  // namespace dw

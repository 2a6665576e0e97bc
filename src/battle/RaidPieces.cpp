/*
 * Handles what happens to a raid's pieces: a unit leaving play asks the controller for a defeat
 * test, a die leaving play updates the class-wide counters directly, and the wall kills units that
 * enter it.
 */
#include "battle/RaidPieces.h"

#include "battle/BattleResources.h"
#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"

namespace dw {

void DestroyArmy::start() {
    engine::Object* controller = scene().find(BattleResources::kObjectName);
    battleResources = controller ? controller->getComponent<BattleResources>() : nullptr;
    // Set only when the component was found; otherwise lock() yields null and onDisable() does no
    // more than remove the unit.
    if (battleResources) controller_ = controller->weak_from_this();
}

void DestroyArmy::onDisable() {
    scene().destroy(object(), kRemovalSeconds);
    auto controller = controller_.lock();
    if (battleResources && controller && scene().holds(controller.get())) battleResources->CheckDeathArmy();
}

void DestroyArmy::reflect(engine::Reflection& r) {
    r.operation("CheckDeathArmy", [this] {
        if (battleResources && scene().holds(controller_.lock().get())) battleResources->CheckDeathArmy();
    });
}

void DestroyDice::onDisable() {
    // Raising this count is what lets the victory test find it equal to the number of dice placed.
    BattleResourcesState::diceDeath += 1;
    BattleResourcesState::energyBattle += BattleResources::kEnergyPerDie;
}

void WallRaid::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = other.object();
    if (body.layer() != character::kEnemyLayer && body.layer() != character::kArmyLayer) return;
    // A body on a matching layer but without a Health is left as it is.
    if (auto* health = body.getComponent<character::Health>()) health->Kill();
}

}  // namespace dw

/*
 * Turns contact with this component's trigger into a kill: the body's layer is tested first, and a
 * body without a Health component stays untouched.
 */
#include "battle/WallRaid.h"

#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"

namespace dw {

void WallRaid::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = other.object();
    if (body.layer() != character::kEnemyLayer && body.layer() != character::kArmyLayer) return;
    if (auto* health = body.getComponent<character::Health>()) health->Kill();
}

}  // namespace dw

#include "campaign/MovementEnemy.h"

#include "platform/engine/Object.h"

namespace dw {

void MovementEnemy::fixedUpdate() {
    engine::Vec2 step = object().transformDirection(direction.normalized()) * speed;
    if (step.x == 0 && step.y == 0) return;  // a standing enemy: no move for the physics to follow
    engine::Vec3 at = object().position();
    object().setPosition({at.x + step.x, at.y + step.y, at.z});
}

void MovementEnemy::reflect(engine::Reflection& r) {
    r.field("directionX", &direction.x);
    r.field("directionY", &direction.y);
    r.field("speed", &speed);
}

}  // namespace dw

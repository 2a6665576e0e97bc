#include "platform/character/Projectile.h"

#include <bit>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace dw::character {

void Projectile::onEnable() { travelled_ = 0; }

void Projectile::Launch(engine::Vec2 heading, float flightSpeed, float distance) {
    direction = heading;
    speed = flightSpeed;
    maxDistance = distance;
    travelled_ = 0;
}

void Projectile::fixedUpdate() {
    float step = speed * static_cast<float>(engine::Engine::kFixedStep);
    if (std::bit_cast<std::uint64_t>(direction) != std::bit_cast<std::uint64_t>(headingOf_)) {
        headingOf_ = direction;
        heading_ = direction.normalized();
    }
    engine::Vec2 move = heading_ * step;
    engine::Vec3 at = object().position();
    object().setPosition({at.x + move.x, at.y + move.y, at.z});
    travelled_ += step;
    if (travelled_ >= maxDistance) object().setActive(false);
}

void Projectile::reflect(engine::Reflection& r) {
    r.field("speed", &speed);
    r.field("maxDistance", &maxDistance);
    r.field("travelled", &travelled_);
}

}  // namespace dw::character

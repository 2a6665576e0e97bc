/*
 * Makes a unit from the template, shifts it sideways by a place that repeats every five spawns,
 * and counts only units actually made, so a failed spawn uses up no place.
 */
#include "platform/character/UnitSpawner.h"

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::character {

namespace {
constexpr int kPlaces = 5;

/// 0, −1, +1, −2, +2 for the units 0 to 4 of every five.
float placeOf(std::int32_t n) {
    int k = static_cast<int>(n % kPlaces);
    // For n = 8, k is 3 and side is 2; the odd k makes it −2.
    int side = (k + 1) / 2;
    return static_cast<float>(k % 2 ? -side : side);
}
}  // namespace

engine::Object* UnitSpawner::Spawn() {
    engine::Object* unit = scene().instantiate(unitTemplate);
    if (!unit) return nullptr;
    engine::Vec3 at = object().position();
    unit->setPosition({at.x + placeOf(spawned_) * spread, at.y, at.z});
    ++spawned_;
    return unit;
}

void UnitSpawner::reflect(engine::Reflection& r) {
    r.field("unitTemplate", &unitTemplate);
    r.field("spread", &spread);
    r.field("spawned", &spawned_);
    r.operation("Spawn", [this] { Spawn(); });
}

}  // namespace dw::character

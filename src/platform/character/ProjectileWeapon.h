#pragma once
// A turret's weapon: while a target is within range it aims at the one nearest to the
// defended line (the wall) and fires a shot every `timeBetweenShots` seconds of game
// time. A shot is `projectilesPerShot` projectiles taken from the scene's pool, fanned
// out over `spread.z` degrees around the aim. Shots are timed in fixed steps, so the
// weapon is silent while the game is stopped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/character/Layers.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw::engine {
class Physics;
}

namespace dw::character {

class ObjectPool;

class ProjectileWeapon : public engine::Component {
    DW_COMPONENT(ProjectileWeapon)
public:
    std::int32_t projectilesPerShot = 1;
    /// Rotations of the fan of one shot, in degrees; in the plane of play only the third
    /// (about the z axis) applies: the projectiles are spread evenly over that many degrees.
    engine::Vec3 spread{};
    float timeBetweenShots = 1;  ///< seconds of game time; never less than one fixed step
    float range = 6;             ///< world units from the weapon to a target
    float projectileSpeed = 10;  ///< world units per second
    std::string projectileTemplate;
    int targetLayer = kEnemyLayer;
    float wallY = 0;  ///< the defended line: targets nearest to it are shot first

    ObjectPool* pool = nullptr;  ///< the scene's pool unless set

    /// The target the weapon would shoot now, if any.
    engine::Object* currentTarget();
    /// Fires one shot at `target` now, whatever the timing.
    void Fire(engine::Object& target);

    std::int32_t shotsFired() const { return shotsFired_; }
    std::int32_t projectilesFired() const { return projectilesFired_; }
    /// The interval actually kept between shots.
    double effectiveInterval() const;

    void onEnable() override;
    void fixedUpdate() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Vec2 muzzle() const;
    /// currentTarget, worked out within the step that asks it.
    engine::Object* targetNow();
    /// The target among the colliders near `at`, once their boxes did not rule them all out.
    [[gnu::noinline]] engine::Object* nearestAround(engine::Vec2 at, unsigned targets);
    double cooldown_ = 0;                     ///< game seconds until the next shot may go
    std::vector<engine::Collider*> inRange_;  ///< room for a search's candidates, kept to spare allocations
    engine::Physics* physics_ = nullptr;      ///< its scene's
    std::int32_t shotsFired_ = 0;
    std::int32_t projectilesFired_ = 0;
};

/// The headings of `count` projectiles fanned evenly over `spreadDegrees` around `aim`
/// (one projectile flies straight along the aim).
std::vector<engine::Vec2> fanOut(engine::Vec2 aim, int count, float spreadDegrees);

}  // namespace dw::character

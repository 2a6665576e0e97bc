#pragma once
// A fighting unit of the fight scenes. Every fixed step it looks for the nearest opponent
// on its target layer (a unit, a die or a base with health in play): one within reach
// first, else one within sight. With an opponent within reach it attacks it every
// `attackInterval` seconds of game time; with one only in sight it walks towards it;
// with none it walks along `direction`, towards the opposing side. A melee unit strikes
// with the damage of its DamageOnTouch; a ranged one fires a projectile of
// `projectileTemplate` from the scene's pool, whose own DamageOnTouch deals the damage.
// Everything is timed in fixed steps, so a unit stands still while the game is stopped.
// A unit whose health is used up leaves play (its Health disables it) and its object is
// removed `removalDelay` seconds of game time later.
#include <array>
#include <cstdint>
#include <string>

#include "platform/character/Layers.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace dw::engine {
class Collider;
}

namespace dw::character {

class DamageOnTouch;
class Health;
class ObjectPool;

class Unit : public engine::Component {
    DW_COMPONENT(Unit)
public:
    float speed = 1;                 ///< world units per second of game time
    engine::Vec2 direction{0, 1};    ///< towards the opposing side; only its direction matters
    float sight = 6;                 ///< world units within which an opponent draws the unit
    float reach = 0.6f;              ///< world units from the unit's centre to an opponent's shape to attack it
    float attackInterval = 1;        ///< seconds of game time between attacks
    int targetLayer = kEnemyLayer;   ///< the opposing side's layer
    std::string projectileTemplate;  ///< empty: a melee unit
    float projectileSpeed = 9;       ///< world units per second
    float removalDelay = 2;          ///< seconds of game time from death to removal
    std::int32_t shotDamage = -1;    ///< when 0 or more, the damage of every projectile it fires

    DamageOnTouch* damage = nullptr;  ///< a melee unit's damage; found on the object when not set
    Health* health = nullptr;         ///< found on the object when not set
    ObjectPool* pool = nullptr;       ///< the scene's pool unless set

    /// The opponent the unit goes for now, if any.
    engine::Object* currentTarget();
    /// One attack on `target` now, whatever the timing.
    void Attack(engine::Object& target);

    std::int32_t attacks() const { return attacks_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void reflect(engine::Reflection& r) override;

private:
    /// The nearest opponents in play whose shapes lie within reach and within sight of the
    /// unit's centre; the one in sight only when none is in reach (it is not needed then).
    struct Opponents {
        engine::Object* inReach = nullptr;
        engine::Object* inSight = nullptr;
    };
    Opponents nearestOpponents();
    /// Whether the opponent found last is still one in play within reach.
    bool lastFoundInReach();
    /// Every input of the physics' test of an opponent's shape against the unit's circles:
    /// where both stand, the circles, and the opponent's turn, scale and shape, bit for bit.
    using ShapeReading = std::array<std::uint32_t, 15>;
    ShapeReading readingOf(const engine::Collider& opponent) const;
    /// The opponent's collider just found, for the next step's searches to try first.
    void remember(engine::Collider& found);
    void walk(engine::Vec2 heading);
    unsigned targetMask() const { return 1u << (targetLayer & 31); }

    double cooldown_ = 0;  ///< game seconds until the next attack may go
    std::int32_t attacks_ = 0;
    bool attacking_ = false;
    engine::ObjectRef lastFound_;                    ///< the object of the opponent found last, while it exists
    engine::Collider* lastFoundCollider_ = nullptr;  ///< its collider, asked for without locking the reference
    /// Its Health: the first an object takes stays its first, as components are never taken off.
    const Health* lastFoundHealth_ = nullptr;
    ShapeReading lastReading_{};       ///< what its last exact test within reach read
    bool lastReadingInReach_ = false;  ///< whether that test found it within reach
};

}  // namespace dw::character

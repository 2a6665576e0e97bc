#include "platform/character/Unit.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/Projectile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace dw::character {

namespace {
/// An opponent still worth going for: in play, with health left; `health` is its own.
bool fightable(const engine::Object& candidate, const Health* health) { return candidate.activeInHierarchy() && health && !health->isDead(); }
bool fightable(const engine::Object& candidate) {
    return candidate.activeInHierarchy() && fightable(candidate, candidate.getComponent<Health>());
}

// A projectile flies a little past the sight, so an opponent at its edge is still reached.
constexpr float kFlightPastSight = 1.25f;

/// The nearest opponent in play whose shape lies within a circle (and within the wider of
/// the unit's two circles, as both are asked of the same finds): the nearest by the distance
/// between the objects, and of those equally near the one whose collider joined first.
class NearestOpponent final : public engine::CircleSearch {
public:
    /// `likely`: the collider of the opponent found in the last step, which most steps is
    /// still the nearest, so the physics hands it over first; `likelyHealth` is its Health.
    NearestOpponent(engine::Physics& physics, const engine::Object& self, engine::Vec3 at, float wider, engine::Collider* likely,
                    const Health* likelyHealth)
        : physics_(physics), self_(self), at_(at), wider_(wider), likely_(likely), likelyHealth_(likelyHealth) {}

    engine::Object* within(float radius, unsigned layerMask) {
        // A shape touching a circle touches every wider one about the same centre.
        checksWider_ = !(radius <= wider_);
        physics_.searchCircle(at_.xy(), radius, layerMask, *this, likely_);
        return found_;
    }
    engine::Collider* foundCollider() const { return foundCollider_; }
    void consider(engine::Collider& collider) override {
        engine::Object& candidate = collider.object();
        if (&candidate == &self_) return;
        const float d = distance(candidate.position(), at_);
        if (found_ && (d > distance_ || (d == distance_ && collider.joinOrder() > order_))) return;  // a nearer one is known
        const bool inPlay = &collider == likely_ ? fightable(candidate, likelyHealth_) : fightable(candidate);
        if (!inPlay || (checksWider_ && !physics_.overlapsCircle(collider, at_.xy(), wider_))) return;
        found_ = &candidate;
        foundCollider_ = &collider;
        distance_ = d;
        order_ = collider.joinOrder();
    }
    float settledWithin() const override { return found_ ? distance_ : std::numeric_limits<float>::infinity(); }

private:
    engine::Physics& physics_;
    const engine::Object& self_;
    engine::Vec3 at_;
    float wider_;
    engine::Collider* likely_;
    const Health* likelyHealth_;
    bool checksWider_ = false;
    engine::Object* found_ = nullptr;
    engine::Collider* foundCollider_ = nullptr;
    float distance_ = 0;
    unsigned long long order_ = 0;
};
}  // namespace

void Unit::awake() {
    if (!damage) damage = object().getComponent<DamageOnTouch>();
    if (!health) health = object().getComponent<Health>();
}

void Unit::onEnable() {
    cooldown_ = 0;
    attacking_ = false;
}

// A negative removalDelay switches the removal off, so the disabled object stays in the scene.
void Unit::onDisable() {
    if (health && health->leftPlayInGame() && removalDelay >= 0) scene().destroy(object(), removalDelay);
}

// Each search looks outwards from the unit and stops once the rest lie farther than its find.
Unit::Opponents Unit::nearestOpponents() {
    engine::Physics& physics = scene().physics();
    const engine::Vec3 at = object().position();
    const float wider = std::max(reach, sight);
    // The opponent found last: its collider lasts as long as its object.
    engine::Collider* likely = lastFound_.expired() ? nullptr : lastFoundCollider_;
    const Health* likelyHealth = likely ? lastFoundHealth_ : nullptr;
    Opponents nearest;
    // Walking, most steps find no opponent near the reach, as the boxes of their layer tell at once.
    if (!physics.plainlyClearOf(at.xy(), reach, targetMask())) {
        NearestOpponent inReach(physics, object(), at, wider, likely, likelyHealth);
        nearest.inReach = inReach.within(reach, targetMask());
        if (nearest.inReach) {
            remember(*inReach.foundCollider());
            return nearest;
        }
    }
    // One in reach is the target: the one in sight is looked for only when none is.
    if (physics.plainlyClearOf(at.xy(), sight, targetMask())) return nearest;
    NearestOpponent inSight(physics, object(), at, wider, likely, likelyHealth);
    nearest.inSight = inSight.within(sight, targetMask());
    if (nearest.inSight) remember(*inSight.foundCollider());
    return nearest;
}

// Mirrors the search's own first test of `likely`, so it answers as the search would that
// some opponent lies within reach.
bool Unit::lastFoundInReach() {
    if (lastFound_.expired()) return false;
    engine::Collider& found = *lastFoundCollider_;
    engine::Object& opponent = found.object();
    if (!found.isLive() || !(targetMask() & (1u << (opponent.layer() & 31))) || &opponent == &object() || !fightable(opponent, lastFoundHealth_)) return false;
    // The exact test answers alike for alike readings: a unit and an opponent both standing
    // need it only once.
    const ShapeReading reading = readingOf(found);
    if (lastReadingInReach_ && reading == lastReading_) return true;
    engine::Physics& physics = scene().physics();
    const engine::Vec2 at = object().position().xy();
    const float wider = std::max(reach, sight);
    const bool inReach = physics.overlapsCircle(found, at, reach) && (reach <= wider || physics.overlapsCircle(found, at, wider));
    lastReading_ = reading;
    lastReadingInReach_ = inReach;
    return inReach;
}

Unit::ShapeReading Unit::readingOf(const engine::Collider& opponent) const {
    const engine::Object& other = opponent.object();
    const engine::Vec3 at = object().position(), position = other.position(), scale = other.lossyScale();
    const engine::Vec2 size = opponent.size(), offset = opponent.offset();
    auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    return {bits(at.x), bits(at.y), bits(reach),
            bits(sight), bits(position.x), bits(position.y),
            bits(other.rotation()), bits(scale.x), bits(scale.y),
            static_cast<std::uint32_t>(opponent.shape()), bits(size.x), bits(size.y),
            bits(opponent.radius()), bits(offset.x), bits(offset.y)};
}

void Unit::remember(engine::Collider& found) {
    if (&found == lastFoundCollider_ && !lastFound_.expired()) return;
    lastFound_ = found.object().weak_from_this();
    lastFoundCollider_ = &found;
    lastFoundHealth_ = found.object().getComponent<Health>();
    lastReadingInReach_ = false;
}

engine::Object* Unit::currentTarget() {
    Opponents nearest = nearestOpponents();
    return nearest.inReach ? nearest.inReach : nearest.inSight;
}

void Unit::walk(engine::Vec2 heading) {
    engine::Vec2 step = heading.normalized() * (speed * static_cast<float>(engine().fixedDeltaTime()));
    engine::Vec3 at = object().position();
    object().setPosition({at.x + step.x, at.y + step.y, at.z});
}

void Unit::fixedUpdate() {
    if (cooldown_ > 0) cooldown_ -= engine().fixedDeltaTime();
    // Waiting out the cooldown, the unit only needs to know that some opponent is in reach,
    // not which is nearest: the one found last mostly still is.
    if (cooldown_ > 1e-9 && lastFoundInReach()) {
        attacking_ = true;
        return;
    }
    Opponents nearest = nearestOpponents();
    engine::Object* target = nearest.inReach;
    attacking_ = target != nullptr;
    if (!target) target = nearest.inSight;
    if (!target) {
        walk(direction);
        return;
    }
    if (!attacking_) {
        walk(target->position().xy() - object().position().xy());
        return;
    }
    if (cooldown_ > 1e-9) return;
    Attack(*target);
    cooldown_ = std::max(static_cast<double>(attackInterval), engine().fixedDeltaTime());
}

void Unit::Attack(engine::Object& target) {
    ++attacks_;
    if (projectileTemplate.empty()) {
        Health* opponent = target.getComponent<Health>();
        if (opponent && damage) opponent->Damage(damage->damageTo(target));
        return;
    }
    if (!pool) pool = &ObjectPool::of(scene());
    engine::Vec3 from = object().position();
    engine::Object* shot = pool->take(projectileTemplate, {from.x, from.y, 0});
    if (!shot) return;
    engine::Vec2 aim = target.position().xy() - from.xy();
    if (aim.length() == 0) aim = direction;
    if (auto* hit = shot->getComponent<DamageOnTouch>(); hit && shotDamage >= 0) hit->damageCaused = shotDamage;
    if (auto* projectile = shot->getComponent<Projectile>()) projectile->Launch(aim, projectileSpeed, sight * kFlightPastSight);
}

void Unit::reflect(engine::Reflection& r) {
    r.field("speed", &speed);
    r.field("sight", &sight);
    r.field("reach", &reach);
    r.field("attackInterval", &attackInterval);
    r.field("targetLayer", &targetLayer);
    r.field("projectileTemplate", &projectileTemplate);
    r.field("removalDelay", &removalDelay);
    r.field("shotDamage", &shotDamage);
    r.field("attacks", &attacks_);
    r.field("attacking", &attacking_);
}

}  // namespace dw::character

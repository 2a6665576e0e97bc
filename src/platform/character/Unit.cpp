/*
 * Drives a unit by one decision per fixed step: search for opponents, then attack, approach or
 * march. fixedUpdate takes both answers from nearestOpponents, and an opponent in reach wins over
 * one merely in sight. Attack either damages the target's Health directly or launches a pooled
 * projectile; it leaves the cooldown alone, which fixedUpdate starts afterwards. onDisable hands a
 * unit whose health ran out to the scene for delayed removal.
 */
#include "platform/character/Unit.h"

#include <algorithm>

#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/Projectile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace dw::character {

namespace {
/// An opponent still worth going for: in play, with health left.
bool fightable(engine::Object& candidate) {
    if (!candidate.activeInHierarchy()) return false;
    Health* health = candidate.getComponent<Health>();
    return health && !health->isDead();
}

// A projectile flies a little past the sight, so an opponent at its edge is still reached.
constexpr float kFlightPastSight = 1.25f;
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

// One search over the wider circle answers both: the narrower one is a test of each of its finds.
Unit::Opponents Unit::nearestOpponents() {
    engine::Physics& physics = scene().physics();
    const engine::Vec3 at = object().position();
    const float wider = std::max(reach, sight);
    physics.overlapCircle(at.xy(), wider, targetMask(), inSight_);
    Opponents nearest;
    float closeDistance = 0, seenDistance = 0;
    for (engine::Collider* c : inSight_) {
        engine::Object& candidate = c->object();
        // The mask may include the unit's own layer, and a unit must not pick itself.
        if (&candidate == &object()) continue;
        const float d = distance(candidate.position(), at);
        // This candidate could improve neither answer, so the checks below are spared. An equal
        // distance counts as no better, so the first one found wins a tie.
        if (nearest.inReach && nearest.inSight && d >= closeDistance && d >= seenDistance) continue;  // nearer ones are known
        if (!fightable(candidate)) continue;
        // The search already proved overlap with the wider circle, so only the narrower one is
        // tested: with reach 0.6 and sight 6, inSight holds at once and reach is checked against
        // the collider. The distance d runs between object positions, so a large opponent can be
        // in reach although d is above 0.6.
        const bool inReach = reach == wider || physics.overlapsCircle(*c, at.xy(), reach);
        const bool inSight = sight == wider || physics.overlapsCircle(*c, at.xy(), sight);
        if (inReach && (!nearest.inReach || d < closeDistance)) {
            nearest.inReach = &candidate;
            closeDistance = d;
        }
        if (inSight && (!nearest.inSight || d < seenDistance)) {
            nearest.inSight = &candidate;
            seenDistance = d;
        }
    }
    return nearest;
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
    // The tolerance absorbs rounding left by the repeated subtraction; without it a tiny remainder
    // would delay the attack by a whole step.
    if (cooldown_ > 1e-9) return;
    Attack(*target);
    // An interval of 0 still waits one fixed step, so a unit attacks at most once per step.
    cooldown_ = std::max(static_cast<double>(attackInterval), engine().fixedDeltaTime());
}

void Unit::Attack(engine::Object& target) {
    ++attacks_;
    if (projectileTemplate.empty()) {
        Health* opponent = target.getComponent<Health>();
        if (opponent && damage) opponent->Damage(damage->damageCaused);
        return;
    }
    if (!pool) pool = &ObjectPool::of(scene());
    engine::Vec3 from = object().position();
    engine::Object* shot = pool->take(projectileTemplate, {from.x, from.y, 0});
    if (!shot) return;
    engine::Vec2 aim = target.position().xy() - from.xy();
    // A target on the very same spot gives no heading, so the unit's own direction stands in.
    if (aim.length() == 0) aim = direction;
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
    r.field("attacks", &attacks_);
    r.field("attacking", &attacking_);
}

}  // namespace dw::character

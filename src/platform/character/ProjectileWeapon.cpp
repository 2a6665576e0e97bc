#include "platform/character/ProjectileWeapon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "platform/character/ObjectPool.h"
#include "platform/character/Projectile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"

namespace dw::character {

namespace {
engine::Vec2 turned(engine::Vec2 v, float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// A projectile flies a little past the range, so a target at its edge is still reached.
constexpr float kFlightPastRange = 1.25f;
constexpr int kMostProjectilesPerShot = 64;
}  // namespace

namespace {
// The headings of fanOut into `headings`, which has room for `count` (at least one).
void fanInto(engine::Vec2 aim, int count, float spreadDegrees, engine::Vec2* headings) {
    engine::Vec2 forward = aim.normalized();
    if (count == 1 || !std::isfinite(spreadDegrees)) {
        std::fill_n(headings, count, forward);
        return;
    }
    float first = -spreadDegrees / 2;
    float step = spreadDegrees / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) headings[i] = turned(forward, first + step * static_cast<float>(i));
}
}  // namespace

std::vector<engine::Vec2> fanOut(engine::Vec2 aim, int count, float spreadDegrees) {
    std::vector<engine::Vec2> headings;
    if (count <= 0) return headings;
    headings.resize(static_cast<size_t>(count));
    fanInto(aim, count, spreadDegrees, headings.data());
    return headings;
}

void ProjectileWeapon::onEnable() { cooldown_ = 0; }

double ProjectileWeapon::effectiveInterval() const {
    // An interval of 0 (tower values not computed yet) or less would fire every step
    // without end of ammunition; one shot per fixed step is the fastest a weapon goes.
    double interval = std::isfinite(timeBetweenShots) ? timeBetweenShots : 0;
    return std::max(interval, engine().fixedDeltaTime());
}

engine::Vec2 ProjectileWeapon::muzzle() const { return object().position().xy(); }

namespace {
// Apart from the question asked nearly every step, which mostly finds nothing.
[[gnu::noinline]] engine::Object* nearestToWall(const std::vector<engine::Collider*>& candidates, float wallY) {
    engine::Object* best = nullptr;
    float bestToWall = 0;
    for (engine::Collider* c : candidates) {
        engine::Object& candidate = c->object();
        if (!candidate.activeInHierarchy()) continue;
        float toWall = std::abs(candidate.position().y - wallY);
        if (!best || toWall < bestToWall) {
            best = &candidate;
            bestToWall = toWall;
        }
    }
    return best;
}
}  // namespace

// Asked nearly every step, and mostly answered by the boxes of the target layers alone: that
// answer stays in the step, the closer look apart.
[[gnu::always_inline]] inline engine::Object* ProjectileWeapon::targetNow() {
    if (!physics_) physics_ = &scene().physics();  // the scene's for good: asked nearly every step
    const unsigned targets = 1u << (targetLayer & 31);
    if (!physics_->hasColliders(targets)) return nullptr;  // between waves: nothing to look for
    const engine::Vec2 at = muzzle();
    if (physics_->plainlyClearOf(at, range, targets)) return nullptr;
    return nearestAround(at, targets);
}

engine::Object* ProjectileWeapon::currentTarget() { return targetNow(); }

engine::Object* ProjectileWeapon::nearestAround(engine::Vec2 at, unsigned targets) {
    physics_->overlapCircle(at, range, targets, inRange_);
    return inRange_.empty() ? nullptr : nearestToWall(inRange_, wallY);
}

void ProjectileWeapon::fixedUpdate() {
    // Only a weapon cooling down counts the step; a ready one carries no time into its
    // next shot, so the shot after it still waits the full interval.
    if (cooldown_ > 0) cooldown_ -= engine::Engine::kFixedStep;
    if (cooldown_ > 1e-9) return;
    engine::Object* target = targetNow();
    if (!target) {
        cooldown_ = 0;  // ready the moment a target comes into range
        return;
    }
    Fire(*target);
    cooldown_ += effectiveInterval();
}

void ProjectileWeapon::Fire(engine::Object& target) {
    ++shotsFired_;
    int count = std::clamp(projectilesPerShot, 0, kMostProjectilesPerShot);
    if (count == 0 || projectileTemplate.empty()) return;
    if (!pool) pool = &ObjectPool::of(scene());
    engine::Vec2 from = muzzle();
    engine::Vec2 aim = target.position().xy() - from;
    if (aim.length() == 0) aim = {0, 1};
    std::array<engine::Vec2, kMostProjectilesPerShot> headings;  // a shot allocates nothing
    fanInto(aim, count, spread.z, headings.data());
    for (engine::Vec2 heading : std::span(headings).first(static_cast<size_t>(count))) {
        engine::Object* shot = pool->take(projectileTemplate, {from.x, from.y, 0});
        if (!shot) return;
        if (auto* projectile = shot->getComponent<Projectile>()) projectile->Launch(heading, projectileSpeed, range * kFlightPastRange);
        ++projectilesFired_;
    }
}

void ProjectileWeapon::reflect(engine::Reflection& r) {
    r.field("projectilesPerShot", &projectilesPerShot);
    r.field("spreadX", &spread.x);
    r.field("spreadY", &spread.y);
    r.field("spreadZ", &spread.z);
    r.field("timeBetweenShots", &timeBetweenShots);
    r.field("range", &range);
    r.field("projectileSpeed", &projectileSpeed);
    r.field("projectileTemplate", &projectileTemplate);
    r.field("targetLayer", &targetLayer);
    r.field("wallY", &wallY);
    r.field("shotsFired", &shotsFired_);
    r.field("projectilesFired", &projectilesFired_);
}

}  // namespace dw::character

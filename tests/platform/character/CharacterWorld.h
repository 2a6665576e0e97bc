#pragma once
// A bare engine for the character package's tests: targets with health on chosen layers,
// a projectile template, a turret, and frames of exactly one fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/Projectile.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/store/GuardedPrefs.h"

namespace dw::character::test {

inline constexpr int kEnemyLayer = 13;
inline constexpr const char* kShot = "Shot";

class CharacterWorld : public ::testing::Test {
protected:
    CharacterWorld() {
        engine.registerTemplate(kShot, [](engine::Scene& s, engine::Object* parent) -> engine::Object& {
            engine::Object& shot = s.createObject(kShot, parent);
            shot.setLayer(8);
            engine::Collider::circle(shot, 0.1f, true);
            shot.addComponent<Projectile>();
            shot.addComponent<DamageOnTouch>().damageCaused = 7;
            return shot;
        });
        engine.registerScene("World", 0, [](engine::Scene&) {});
        engine.openFirstScene(0);
    }

    engine::Scene& scene() { return *engine.currentScene(); }
    /// Frames of one fixed step each: `seconds` of game time.
    void play(double seconds) {
        int steps = static_cast<int>(std::lround(seconds / engine::Engine::kFixedStep));
        for (int i = 0; i < steps; ++i) engine.frame(engine::Engine::kFixedStep);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine.frame(engine::Engine::kFixedStep);
    }

    /// A standing character with `hp` health on `layer`, centred at (x, y).
    Health& target(const std::string& name, float x, float y, int layer = kEnemyLayer, std::int32_t hp = 100) {
        engine::Object& o = scene().createObject(name);
        o.setLayer(layer);
        o.transform().localPosition = {x, y, 0};
        engine::Collider::box(o, {0.8f, 0.8f});
        auto& health = o.addComponent<Health>();
        health.SetHealth(hp);
        scene().wakeNewObjects();
        return health;
    }

    /// A turret at (x, y) shooting targets on the enemy layer.
    ProjectileWeapon& turret(float x, float y, float range = 6, float interval = 0.5f, std::int32_t perShot = 1) {
        engine::Object& o = scene().createObject("Turret");
        o.transform().localPosition = {x, y, 0};
        auto& gun = o.addComponent<ProjectileWeapon>();
        gun.range = range;
        gun.timeBetweenShots = interval;
        gun.projectilesPerShot = perShot;
        gun.projectileTemplate = kShot;
        gun.projectileSpeed = 10;
        gun.targetLayer = kEnemyLayer;
        scene().wakeNewObjects();
        return gun;
    }

    ObjectPool& pool() { return ObjectPool::of(scene()); }

    store::SaveFiles save = store::openMemorySave();
    engine::Engine engine{engine::EngineServices{save.guarded.get(), save.prefs.get(), nullptr}, 99};
};

}  // namespace dw::character::test

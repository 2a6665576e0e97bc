// The physics under a busy wave: a board of cells, a row of turrets looking for the enemy
// nearest the wall every fixed step, enemies walking down to it and projectiles flying at
// them, all taken from the scene's pool. One frame is one fixed step; the other benchmark
// asks circle questions of the physics alone, as turrets and units do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/Projectile.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"

namespace {

using namespace dw;
using engine::Collider;
using engine::Object;
using engine::Scene;
using engine::Vec2;

constexpr int kProjectileLayer = 8;
constexpr int kEnemyLayer = 13;
constexpr float kWallY = -6;
constexpr float kSpawnY = 9;
constexpr const char* kEnemy = "Enemy";
constexpr const char* kShot = "Shot";

/// Walks down to the wall and starts again at the top, as a wave would send the next one.
class Walker : public engine::Component {
    DW_COMPONENT(Walker)
public:
    float speed = 1.2f;
    void fixedUpdate() override {
        engine::Vec3 at = object().position();
        float y = at.y - speed * static_cast<float>(engine().fixedDeltaTime());
        object().setPosition({at.x, y < kWallY ? kSpawnY : y, 0});
    }
};

/// Keeps a set number of enemies in play, spread over the width of the field.
class Waves : public engine::Component {
    DW_COMPONENT(Waves)
public:
    int enemies = 0;
    void fixedUpdate() override {
        auto& pool = character::ObjectPool::of(scene());
        for (int i = pool.inPlay(kEnemy); i < enemies; ++i) {
            float x = static_cast<float>(engine().random().range(-300, 300)) / 100.0f;
            if (Object* enemy = pool.take(kEnemy, {x, kSpawnY, 0})) enemy->getComponent<character::Health>()->SetHealth(60);
        }
    }
};

void registerTemplates(engine::Engine& engine) {
    engine.registerTemplate(kEnemy, [](Scene& s, Object* parent) -> Object& {
        Object& enemy = s.createObject(kEnemy, parent);
        enemy.setLayer(kEnemyLayer);
        Collider::box(enemy, {0.8f, 0.8f});
        enemy.addComponent<character::Health>();
        enemy.addComponent<Walker>();
        return enemy;
    });
    engine.registerTemplate(kShot, [](Scene& s, Object* parent) -> Object& {
        Object& shot = s.createObject(kShot, parent);
        shot.setLayer(kProjectileLayer);
        Collider::circle(shot, 0.12f, true);
        shot.addComponent<character::Projectile>();
        shot.addComponent<character::DamageOnTouch>().damageCaused = 10;
        return shot;
    });
}

/// Three rows of five cells near the wall, a turret on each, a wall and the waves.
void buildField(Scene& scene, int enemies) {
    Object& board = scene.createObject("Board");
    for (int cell = 0; cell < 15; ++cell) {
        Object& o = scene.createObject("Cell" + std::to_string(cell), &board);
        const int column = cell % 5, row = cell / 5;
        o.setPosition({static_cast<float>(column) * 1.6f - 3.2f, static_cast<float>(row) * 1.6f - 4.5f, 0});
        Collider::box(o, {1.5f, 1.5f});
        Object& weapon = scene.createObject("Weapon", &o);
        auto& gun = weapon.addComponent<character::ProjectileWeapon>();
        gun.range = 5.0f + 0.3f * static_cast<float>(cell % 5);
        gun.timeBetweenShots = 0.6f;
        gun.projectileSpeed = 11;
        gun.projectileTemplate = kShot;
        gun.targetLayer = kEnemyLayer;
        gun.wallY = kWallY;
    }
    Object& wall = scene.createObject("Wall");
    wall.setPosition({0, kWallY, 0});
    Collider::box(wall, {9.5f, 0.3f}, true);
    scene.createObject("Waves").addComponent<Waves>().enemies = enemies;
}

/// Argument: enemies kept in play (0: the turrets wait between waves).
void BM_TurretField(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    engine::Engine engine(engine::EngineServices{}, 7);
    registerTemplates(engine);
    engine.registerScene("Field", 0, [enemies](Scene& s) { buildField(s, enemies); });
    engine.openFirstScene(0);
    for (int i = 0; i < 300; ++i) engine.frame(engine::Engine::kFixedStep);  // the field fills up first
    auto shotsFired = [&] {
        long long shots = 0;
        for (auto* gun : engine.currentScene()->componentsOfType<character::ProjectileWeapon>()) shots += gun->shotsFired();
        return shots;
    };
    long long before = shotsFired();

    for (auto _ : state) engine.frame(engine::Engine::kFixedStep);

    state.counters["shots/step"] = benchmark::Counter(static_cast<double>(shotsFired() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TurretField)->Arg(0)->Arg(8)->Arg(30)->Unit(benchmark::kMicrosecond);

/// Arguments: colliders on the asked layer, and on another one. Fifteen questions a step,
/// each after the colliders moved, as turrets ask while the enemies walk.
void BM_CircleQueries(benchmark::State& state) {
    const auto asked = static_cast<int>(state.range(0));
    const auto others = static_cast<int>(state.range(1));
    engine::Engine engine(engine::EngineServices{}, 7);
    std::vector<Object*> moving;
    engine.registerScene("Queries", 0, [&](Scene& s) {
        for (int i = 0; i < asked + others; ++i) {
            Object& o = s.createObject("Body" + std::to_string(i));
            o.setLayer(i < asked ? kEnemyLayer : kProjectileLayer);
            const int column = i % 9, row = i / 9;
            o.setPosition({static_cast<float>(column) - 4, static_cast<float>(row) - 4, 0});
            Collider::box(o, {0.8f, 0.8f});
            moving.push_back(&o);
        }
    });
    engine.openFirstScene(0);
    engine::Physics& physics = engine.currentScene()->physics();
    long long found = 0;
    int step = 0;
    for (auto _ : state) {
        float dy = ++step % 100 == 0 ? 1.98f : -0.02f;  // down a little each step, back up now and then
        for (Object* o : moving) o->setPosition(o->position() + engine::Vec3{0, dy, 0});
        for (int turret = 0; turret < 15; ++turret)
            found += static_cast<long long>(
                physics.overlapCircle({static_cast<float>(turret % 5) - 2, -4}, 5.5f, 1u << kEnemyLayer).size());
    }
    state.counters["found/question"] = benchmark::Counter(static_cast<double>(found) / 15, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CircleQueries)->Args({0, 10})->Args({8, 10})->Args({30, 30})->Unit(benchmark::kMicrosecond);

}  // namespace

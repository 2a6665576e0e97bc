// One frame of a busy scene: 1000 objects with three components each, 300 of them moving
// trigger colliders that keep meeting one another, and one fixed step per frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"

namespace {

using namespace dw::engine;

/// Walks back and forth across the arena once per few seconds, as enemies and bullets do.
class Pacer : public Component {
    DW_COMPONENT(Pacer)
public:
    Pacer(float speed, float phase) : speed_(speed), phase_(phase) {}
    void fixedUpdate() override {
        phase_ += speed_ * static_cast<float>(engine().fixedDeltaTime());
        Vec3 p = object().position();
        object().setPosition({10 * std::sin(phase_), p.y, 0});
    }

private:
    float speed_, phase_;
};

/// Counts its frames and the contacts it hears, as a health or a mission counter would.
class Tally : public Component {
    DW_COMPONENT(Tally)
public:
    void update() override { ++frames; }
    void onTriggerEnter(Collider&) override { ++contacts; }
    long long frames = 0, contacts = 0;
};

/// Keeps a cool-down in game time, as a turret does.
class Cooldown : public Component {
    DW_COMPONENT(Cooldown)
public:
    void update() override {
        left_ -= static_cast<float>(engine().deltaTime());
        if (left_ <= 0) left_ += 0.5f;
    }

private:
    float left_ = 0.5f;
};

constexpr int kObjects = 1000;

void buildArena(Scene& scene, int movingColliders) {
    for (int i = 0; i < kObjects; ++i) {
        Object& o = scene.createObject("Object" + std::to_string(i));
        auto row = static_cast<float>(i % 30) - 15;
        o.setPosition({static_cast<float>(i % 7) - 3, row * 0.6f, 0});
        o.addComponent<Tally>();
        o.addComponent<Cooldown>();
        if (i < movingColliders) {
            o.addComponent<Pacer>(1.0f + static_cast<float>(i % 11) * 0.3f, static_cast<float>(i));
            Collider::circle(o, 0.3f, true);
        } else {
            o.addComponent<Tally>();
        }
    }
}

/// Argument: how many of the objects are moving trigger colliders (the rest pace nowhere).
void BM_EngineFrame(benchmark::State& state) {
    auto movingColliders = static_cast<int>(state.range(0));
    Engine engine(EngineServices{}, 7);
    engine.registerScene("Arena", 0, [movingColliders](Scene& s) { buildArena(s, movingColliders); });
    engine.openFirstScene(0);
    for (int i = 0; i < 10; ++i) engine.frame(Engine::kFixedStep);  // starts and first contacts behind us
    auto contactsHeard = [&] {
        long long contacts = 0;
        for (Tally* t : engine.currentScene()->componentsOfType<Tally>()) contacts += t->contacts;
        return contacts;
    };
    long long before = contactsHeard();

    for (auto _ : state) engine.frame(Engine::kFixedStep);

    state.counters["contacts/frame"] = benchmark::Counter(static_cast<double>(contactsHeard() - before),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrame)->Arg(300)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

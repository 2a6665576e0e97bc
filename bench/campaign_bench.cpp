// The wall defence in play (the tutorial finished). One frame in the thick of it: a full
// board of the highest dice firing six projectiles a shot four times a second into 300
// standing enemies, with their projectiles in flight, against the same board facing an
// empty field. And a crowd of 1000 to 10000 standing enemies brought on, then 120 frames
// played: the set-up and the frames together. Before it reports, each checks its
// premises: the game's time moved, the board fired where there was something to fire at,
// and the field kept its enemies (their health is topped up between frames, outside the
// timing).
//
// Figures: see README.md, "Benchmarks".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "board/GameController.h"
#include "board/Slot.h"
#include "campaign/MovementEnemy.h"
#include "core/GameState.h"
#include "platform/character/Health.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/Projectile.h"
#include "platform/character/WaveSpawner.h"

namespace {

constexpr int kHighestDie = 11;
constexpr int kCells = 15;
constexpr std::int32_t kEnemyHealth = 2'000'000'000;  // the highest dice take millions a frame: ten frames never use it up
constexpr double kLongestShotInterval = 1;            // seconds of game time between a die's shots, at most

struct Field {
    std::unique_ptr<dw::app::Game> game;
    dw::character::WaveSpawner* spawner = nullptr;
    std::vector<dw::character::Health*> enemies;

    dw::engine::Scene& scene() const { return *game->scene(); }
    void topUp() const {
        for (dw::character::Health* health : enemies) health->currentHealth = health->maximumHealth;
    }
    int enemiesInPlay() const { return scene().countActiveWithTag("Enemy"); }
};

/// A game in the main scene whose waves never come: the field holds exactly the enemies placed.
Field quietField() {
    Field field;
    field.game = dw::bench::gameInMainScene();
    field.spawner = field.scene().componentsOfType<dw::character::WaveSpawner>().front();
    dw::character::WaveLayout quiet = dw::character::WaveLayout::builtIn();
    quiet.levelStartDelay = dw::character::WaveLayout::kLongestWait;
    field.spawner->useLayout(quiet);
    return field;
}

/// Standing enemies spread over the field above the wall, twenty to a row.
void placeEnemies(Field& field, int enemies) {
    const int rows = std::max((enemies + 19) / 20, 2);
    for (int i = 0; i < enemies; ++i) {
        dw::engine::Object* enemy = field.spawner->SpawnEnemy(false);
        const int column = i % 20, row = i / 20;
        float x = -4.0f + 8.0f * static_cast<float>(column) / 19.0f;
        float y = 0.5f + 7.0f * static_cast<float>(row) / static_cast<float>(rows - 1);
        enemy->setPosition({x, y, 0});
        enemy->getComponent<dw::MovementEnemy>()->speed = 0;
        auto* health = enemy->getComponent<dw::character::Health>();
        health->SetHealth(kEnemyHealth);
        field.enemies.push_back(health);
    }
}

Field defendedWall(int enemies) {
    Field field = quietField();
    auto& tower = field.game->state().UpgradeTower;
    tower.bullet = 6;
    tower.attackSpeedPercent = 0.25f;
    tower.damagePercent = 1.0f;
    auto* board = dw::GameController::of(field.scene());
    for (int cell = 0; cell < kCells; ++cell) board->GetSlotById(cell)->CreateItem(kHighestDie);
    placeEnemies(field, enemies);
    for (int i = 0; i < 120; ++i) {  // two seconds: the projectiles are in flight
        field.game->frame();
        field.topUp();
    }
    return field;
}

int projectilesInFlight(dw::engine::Scene& scene) {
    int flying = 0;
    for (auto* p : scene.componentsOfType<dw::character::Projectile>()) flying += p->object().activeInHierarchy();
    return flying;
}

void WallDefenceFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Field field = defendedWall(enemies);
    const double timeBefore = field.game->engine().time();
    const dw::bench::Fire fireBefore = dw::bench::fireOf(field.scene());
    dw::bench::playFramesToppingUp(state, *field.game, [&] { field.topUp(); });
    if (!dw::bench::gameTimeMoved(state, field.game->engine(), timeBefore)) return;
    const dw::bench::Fire fire = dw::bench::fireOf(field.scene());
    const bool longEnough = field.game->engine().time() - timeBefore >= kLongestShotInterval;
    if (enemies && longEnough && !dw::bench::premise(state, fire.shots > fireBefore.shots, "the board never fired")) return;
    if (!dw::bench::premise(state, field.enemiesInPlay() == enemies, "enemies fell or came during the run: the field changed")) return;
    dw::bench::reportFire(state, fireBefore, fire);
    state.counters["enemies"] = static_cast<double>(field.enemiesInPlay());
    state.counters["projectiles"] = static_cast<double>(projectilesInFlight(field.scene()));
    state.SetLabel(enemies ? std::to_string(enemies) + " enemies, projectiles in flight" : "empty field");
}
BENCHMARK(WallDefenceFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

/// Argument: the enemies brought on. Each iteration starts a new game (outside the timing).
void EnemyCrowdSetUp(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Field field = quietField();
        const double timeBefore = field.game->engine().time();
        state.ResumeTiming();
        placeEnemies(field, enemies);
        for (int i = 0; i < 120; ++i) field.game->frame();
        state.PauseTiming();
        const bool moved = dw::bench::gameTimeMoved(state, field.game->engine(), timeBefore);
        if (!moved || !dw::bench::premise(state, field.enemiesInPlay() == enemies, "the crowd is not whole after its frames")) return;
        field = {};
        state.ResumeTiming();
    }
    state.counters["enemies"] = enemies;
    state.SetLabel(std::to_string(enemies) + " standing enemies: set-up and 120 frames");
}
BENCHMARK(EnemyCrowdSetUp)->Arg(1000)->Arg(3000)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

// One frame of the main scene in the thick of the wall defence: a full board of the
// highest dice firing six projectiles a shot four times a second into 300 enemies, with
// their projectiles in flight, against the same board facing an empty field.
#include <benchmark/benchmark.h>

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

std::unique_ptr<dw::app::Game> defendedWall(int enemies) {
    auto game = dw::bench::gameInMainScene();
    auto& scene = *game->scene();

    // No waves of their own: the field holds exactly the enemies placed here.
    auto& spawner = *scene.componentsOfType<dw::character::WaveSpawner>().front();
    dw::character::WaveLayout quiet = dw::character::WaveLayout::builtIn();
    quiet.levelStartDelay = dw::character::WaveLayout::kLongestWait;
    spawner.useLayout(quiet);

    auto& tower = game->state().UpgradeTower;
    tower.bullet = 6;
    tower.attackSpeedPercent = 0.25f;
    tower.damagePercent = 1.0f;
    auto* board = dw::GameController::of(scene);
    for (int cell = 0; cell < kCells; ++cell) board->GetSlotById(cell)->CreateItem(kHighestDie);

    // Standing enemies too tough to fall, spread over the field above the wall.
    for (int i = 0; i < enemies; ++i) {
        dw::engine::Object* enemy = spawner.SpawnEnemy(false);
        const int column = i % 20, row = i / 20;
        float x = -4.0f + 8.0f * static_cast<float>(column) / 19.0f;
        float y = 0.5f + 7.0f * static_cast<float>(row) / 14.0f;
        enemy->setPosition({x, y, 0});
        enemy->getComponent<dw::MovementEnemy>()->speed = 0;
        enemy->getComponent<dw::character::Health>()->SetHealth(1 << 30);
    }
    for (int i = 0; i < 120; ++i) game->frame();  // two seconds: the projectiles are in flight
    return game;
}

int projectilesInFlight(dw::engine::Scene& scene) {
    int flying = 0;
    for (auto* p : scene.componentsOfType<dw::character::Projectile>()) flying += p->object().activeInHierarchy();
    return flying;
}

void WallDefenceFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    auto game = defendedWall(enemies);
    for (auto _ : state) game->frame();
    auto& scene = *game->scene();
    state.counters["enemies"] = static_cast<double>(scene.countActiveWithTag("Enemy"));
    state.counters["projectiles"] = static_cast<double>(projectilesInFlight(scene));
    state.SetLabel(enemies ? "300 enemies, projectiles in flight" : "empty field");
    if (scene.countActiveWithTag("Enemy") != enemies) state.SkipWithError("the field changed during the run");
}
BENCHMARK(WallDefenceFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

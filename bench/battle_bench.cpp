// One frame of a battle with 100 units on the field, fighting (they never fall, so every
// frame has the same crowd), with and without ranged units.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "battle/SpawnArmyBattle.h"
#include "battle/SpawnEnemyBattle.h"
#include "platform/character/Health.h"
#include "platform/character/UnitSpawner.h"
#include "platform/engine/Scene.h"

namespace {

constexpr int kUnits = 100;

std::unique_ptr<dw::app::Game> battleWithUnits(bool ranged) {
    auto game = dw::bench::gameInMainScene();
    game->engine().loadScene("Battle");
    game->runUntilScene("Battle");
    game->frame();
    dw::engine::Scene& scene = *game->scene();
    scene.find("Opponent")->setActive(false);  // no more units than the hundred
    auto* player = scene.componentsOfType<dw::SpawnArmyBattle>().front();
    auto* opponent = scene.componentsOfType<dw::SpawnEnemyBattle>().front();
    dw::character::UnitSpawner* sides[2][2] = {{player->army1, ranged ? player->army3 : player->army2},
                                               {opponent->army1, ranged ? opponent->army3 : opponent->army2}};
    for (int i = 0; i < kUnits; ++i) {
        dw::engine::Object* unit = sides[i % 2][(i / 2) % 2]->Spawn();
        const int column = i % 10, row = i / 20;
        unit->setPosition({static_cast<float>(column) * 0.8f - 3.6f, (i % 2 ? 0.6f : -0.6f) + static_cast<float>(row) * 0.2f, 0});
        unit->getComponent<dw::character::Health>()->SetHealth(1'000'000'000);
    }
    for (const char* base : {"PlayerBase", "OpponentBase"}) scene.find(base)->getComponent<dw::character::Health>()->SetHealth(1'000'000'000);
    for (int i = 0; i < 30; ++i) game->frame();  // they meet and start fighting
    return game;
}

void BattleFrame(benchmark::State& state) {
    bool ranged = state.range(0) != 0;
    auto game = battleWithUnits(ranged);
    for (auto _ : state) game->frame();
    state.SetLabel(ranged ? "100 units, half of them ranged" : "100 melee units");
}
BENCHMARK(BattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

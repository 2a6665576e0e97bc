// One frame of a battle with 10 to 3000 units on the field, fighting, melee only and half
// of them ranged. Before it reports, it checks its premises: the game's time moved, the
// units attacked, and the crowd stayed whole (their health is topped up between frames,
// outside the timing, so every frame has the same crowd).
//
// Figures: see README.md, "Benchmarks".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "battle/SpawnArmyBattle.h"
#include "battle/SpawnEnemyBattle.h"
#include "platform/character/Health.h"
#include "platform/character/Unit.h"
#include "platform/character/UnitSpawner.h"
#include "platform/engine/Scene.h"

namespace {

constexpr std::int32_t kUnitHealth = 100'000;  // a few frames of blows never use it up
constexpr double kAttackInterval = 1;          // the slowest unit's, in seconds of game time

struct Battle {
    std::unique_ptr<dw::app::Game> game;
    std::vector<dw::character::Health*> crowd;  ///< every unit and both bases

    dw::engine::Scene& scene() const { return *game->scene(); }
    void topUp() const {
        for (dw::character::Health* health : crowd) health->currentHealth = health->maximumHealth;
    }
    size_t inPlay() const {
        return static_cast<size_t>(std::count_if(crowd.begin(), crowd.end(), [](auto* health) { return health->object().activeInHierarchy(); }));
    }
    long long attacks() const {
        long long attacks = 0;
        for (auto* unit : scene().componentsOfType<dw::character::Unit>()) attacks += unit->attacks();
        return attacks;
    }
};

Battle battleWithUnits(int units, bool ranged) {
    Battle battle{dw::bench::gameInMainScene(), {}};
    dw::app::Game& game = *battle.game;
    game.engine().loadScene("Battle");
    game.runUntilScene("Battle");
    game.frame();
    dw::engine::Scene& scene = battle.scene();
    scene.find("Opponent")->setActive(false);  // no more units than those placed here
    auto* player = scene.componentsOfType<dw::SpawnArmyBattle>().front();
    auto* opponent = scene.componentsOfType<dw::SpawnEnemyBattle>().front();
    dw::character::UnitSpawner* sides[2][2] = {{player->army1, ranged ? player->army3 : player->army2},
                                               {opponent->army1, ranged ? opponent->army3 : opponent->army2}};
    for (int i = 0; i < units; ++i) {
        dw::engine::Object* unit = sides[i % 2][(i / 2) % 2]->Spawn();
        const int column = i % 10, row = i / 20;
        unit->setPosition({static_cast<float>(column) * 0.8f - 3.6f, (i % 2 ? 0.6f : -0.6f) + static_cast<float>(row) * 0.2f, 0});
        battle.crowd.push_back(unit->getComponent<dw::character::Health>());
    }
    for (const char* base : {"PlayerBase", "OpponentBase"}) battle.crowd.push_back(scene.find(base)->getComponent<dw::character::Health>());
    for (dw::character::Health* health : battle.crowd) health->SetHealth(kUnitHealth);
    for (int i = 0; i < 30; ++i) {  // they meet and start fighting
        game.frame();
        battle.topUp();
    }
    return battle;
}

/// Arguments: units on the field, and whether half of them are ranged.
void BattleFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const bool ranged = state.range(1) != 0;
    Battle battle = battleWithUnits(units, ranged);
    const double timeBefore = battle.game->engine().time();
    const long long attacksBefore = battle.attacks();
    dw::bench::playFramesToppingUp(state, *battle.game, [&] { battle.topUp(); });
    if (!dw::bench::gameTimeMoved(state, battle.game->engine(), timeBefore)) return;
    const long long attacks = battle.attacks() - attacksBefore;
    // A run shorter than a unit's attack interval may see no blow; a longer one must.
    const bool longEnough = battle.game->engine().time() - timeBefore >= kAttackInterval;
    if (!dw::bench::premise(state, attacks > 0 || !longEnough, "no unit attacked: the armies never met")) return;
    if (!dw::bench::premise(state, battle.inPlay() == battle.crowd.size(), "units fell during the run: the crowd changed")) return;
    state.counters["units"] = units;
    state.counters["attacks/frame"] = benchmark::Counter(static_cast<double>(attacks), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(units) + (ranged ? " units, half of them ranged" : " melee units"));
}
BENCHMARK(BattleFrame)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

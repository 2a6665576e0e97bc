/*
 * Plays the computer opponent with two independent loops that share energyEnemy: one adds to it,
 * the other draws a type and tries to buy it through SpawnArmy.
 */
#include "battle/SpawnEnemyBattle.h"

#include <string>

#include "battle/UnitCosts.h"
#include "platform/character/UnitSpawner.h"
#include "platform/engine/Engine.h"

namespace dw {

void SpawnEnemyBattle::start() {
    energyEnemy = kStartEnergy;
    startSequence(AddEnergy());
    startSequence(Ai());
}

engine::Sequence SpawnEnemyBattle::AddEnergy() {
    for (;;) {
        co_await engine::waitRealSeconds(1);
        energyEnemy += 1;
    }
}

engine::Sequence SpawnEnemyBattle::Ai() {
    for (;;) {
        AiSpawn();
        co_await engine::waitRealSeconds(2);
    }
}

void SpawnEnemyBattle::AiSpawn() { SpawnArmy(engine().random().range(1, battle::kUnitTypes + 1)); }

void SpawnEnemyBattle::SpawnArmy(int type) {
    std::int32_t cost = battle::costOf(battle::kBattleCosts, type);
    // After buying type 4 with the opening 25, the energy is 0, and draws are lost until it is
    // back to at least 10. A type outside 1 to 4 costs INT32_MAX and normally stops here, before
    // it can index the array below.
    if (energyEnemy < cost) return;
    character::UnitSpawner* spawners[] = {army1, army2, army3, army4};
    if (character::UnitSpawner* spawner = spawners[type - 1]) spawner->Spawn();
    energyEnemy -= cost;
}

void SpawnEnemyBattle::reflect(engine::Reflection& r) {
    r.field("energyEnemy", &energyEnemy);
    r.operation("AiSpawn", [this] { AiSpawn(); });
    for (int type = 1; type <= battle::kUnitTypes; ++type)
        r.operation("SpawnArmy" + std::to_string(type), [this, type] { SpawnArmy(type); });
}

}  // namespace dw

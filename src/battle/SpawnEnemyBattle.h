#pragma once
// The computer opponent's army in a battle: its own energy, 25 at the start and one more
// every second of real time; every 2 seconds of real time (the first at once) it draws a
// unit type from 1 to 4 and buys that unit if its energy covers the battle price, else
// the draw is lost. Both routines wait in real time, so they go on after a result
// window has stopped the game's time.
#include <cstdint>

#include "platform/engine/Component.h"

namespace dw {

namespace character {
class UnitSpawner;
}

class SpawnEnemyBattle : public engine::Component {
    DW_COMPONENT(SpawnEnemyBattle)
public:
    static constexpr std::int32_t kStartEnergy = 25;

    character::UnitSpawner *army1 = nullptr, *army2 = nullptr, *army3 = nullptr, *army4 = nullptr;
    std::int32_t energyEnemy = kStartEnergy;

    /// One buying decision: a random type.
    void AiSpawn();
    /// Buys one unit of `type` (1 to 4) if the energy covers it.
    void SpawnArmy(int type);

    void start() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence AddEnergy();
    engine::Sequence Ai();
};

}  // namespace dw

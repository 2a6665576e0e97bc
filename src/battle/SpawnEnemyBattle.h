#pragma once
// The computer opponent's army in a battle: its own energy, 25 at the start and one more
// every second of real time; every 2 seconds of real time (the first at once) it takes a
// buying decision. When the player has units on the field that its own do not yet meet,
// it answers the one of most energy with its counter (by `answerPercent`), waiting for the
// counter's price; otherwise it draws a type from 1 to 4 and buys it if its energy covers
// the price, else the draw is lost. Its strength follows the player (OpponentRules.h):
// rolled when the battle starts, it sets the health and damage of every unit it sends.
// Both routines wait in real time, so they go on after a result window has stopped the
// game's time.
#include <array>
#include <cstdint>

#include "battle/OpponentRules.h"
#include "battle/UnitCosts.h"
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
    battle::OpponentStrength strength;               ///< scene data
    std::array<int, battle::kUnitTypes> counters{};  ///< the type that answers each type; 0: none (scene data)

    std::int32_t level = 1;                                           ///< the army level its units fight at
    std::array<std::int32_t, battle::kUnitTypes> health{}, damage{};  ///< of its units by type; 0: the template's
    std::int32_t lastAnswered = 0;                                    ///< the player's type it answered last; 0: none yet
    std::int32_t lastCounter = 0;                                     ///< the type it sent as that answer

    /// One buying decision: an answer to the player's units, or a random type.
    void AiSpawn();
    /// Buys one unit of `type` (1 to 4) if the energy covers it.
    void SpawnArmy(int type);
    /// Rolls the level from the player's progress and sets the units' health and damage.
    void FollowPlayer();
    /// The player's type whose units on the field are least met by counters; 0: none.
    int unmetPlayerType() const;

    void start() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence AddEnergy();
    engine::Sequence Ai();
    void strengthen(engine::Object& unit, int type) const;
};

}  // namespace dw

#pragma once
// An enemy's strength: each time the enemy comes into play (a new one or one re-used from
// the pool) it takes its health and its gold bounty from the "health" and "gold" tables
// at the campaign difficulty of that moment. Enemies already on the field keep theirs. A
// kind that gives way comes with less health for each defeat in a row at the level.
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace content {
class XPComponent;
}
namespace character {
class Health;
}
class DestroyOnDeath;

class EnemyLevel : public engine::Component {
    DW_COMPONENT(EnemyLevel)
public:
    GuardedInt enemyLevel{1};  ///< the difficulty the enemy was made for
    character::Health* healthComponent = nullptr;
    content::XPComponent* XPComponent = nullptr;
    DestroyOnDeath* destroyOnDeath = nullptr;
    float giveWayPerDefeat = 0;  ///< share of health less per defeat in a row at the level
    float mostGiveWay = 0;       ///< the largest share given

    void awake() override;
    void onEnable() override;
    void reflect(engine::Reflection& r) override;

    /// `health` less the share given way after `defeatsInARow`, never below 1.
    std::int32_t healthAfter(std::int32_t health, std::int32_t defeatsInARow) const;
};

}  // namespace dw

#pragma once
// An enemy's bounty and removal. When the enemy is taken out of play in the game (its
// health used up, or killed) while the level has not failed, its gold is paid and the
// kill counted for the missions. Being disabled in any other way (the scene torn down
// when the player leaves for the chest scene, a battle or the shop, or the pool taking the
// enemy back) pays nothing. In every case the enemy's object is removed `time` seconds
// later: a pooled enemy becomes free for re-use then, any other is destroyed.
#include <cstdint>

#include "platform/engine/Component.h"

namespace dw {

namespace character {
class Health;
}

class DestroyOnDeath : public engine::Component {
    DW_COMPONENT(DestroyOnDeath)
public:
    std::int32_t rewardGold = 0;  ///< set by EnemyLevel
    float time = 0.5f;            ///< seconds of game time from death to removal
    bool boss = false;
    std::int32_t paidGold = 0;            ///< the bounty its last death paid (0 when a defeat's clearing killed it), for the window
    character::Health* health = nullptr;  ///< found on the object when not set

    void awake() override;
    void onDisable() override;
    void reflect(engine::Reflection& r) override;

private:
    void PayBounty();
    void Remove();
};

}  // namespace dw

#pragma once
// A tower card: when its object becomes active it adds its amounts to the tower's card
// counters and stores all five counters. A bundle may carry several amounts at once; an
// amount of 0 changes nothing. It grants again each time it becomes active.
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class CardReward : public engine::Component {
    DW_COMPONENT(CardReward)
public:
    GuardedInt builder{0};
    GuardedInt damage{0};
    GuardedInt attackSpeed{0};
    GuardedInt income{0};
    GuardedInt bullet{0};

    void onEnable() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

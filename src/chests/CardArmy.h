#pragma once
// An army card: when its object becomes active it adds its amounts to the card counters of
// the four army types and stores all four. It grants again each time it becomes active.
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class CardArmy : public engine::Component {
    DW_COMPONENT(CardArmy)
public:
    GuardedInt army1{0};
    GuardedInt army2{0};
    GuardedInt army3{0};
    GuardedInt army4{0};

    void onEnable() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

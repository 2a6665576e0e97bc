#pragma once
// A gems card: adds its `gem` to the stored gems ("Gem") when its object becomes active.
#include "chests/StoredBalanceCard.h"

namespace dw {

class CardRewardGem : public StoredBalanceCard {
    DW_COMPONENT(CardRewardGem)
public:
    CardRewardGem() : StoredBalanceCard(keys::Gem) {}
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

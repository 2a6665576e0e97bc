#pragma once
// A energy card: adds its `energy` to the stored energy ("Energy") when its object becomes active.
#include "chests/StoredBalanceCard.h"

namespace dw {

class CardRewardEnergy : public StoredBalanceCard {
    DW_COMPONENT(CardRewardEnergy)
public:
    CardRewardEnergy() : StoredBalanceCard(keys::Energy) {}
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

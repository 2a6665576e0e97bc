#pragma once
// A gold card: adds its `gold` to the stored gold ("Gold") when its object becomes active.
#include "chests/StoredBalanceCard.h"

namespace dw {

class CardRewardGold : public StoredBalanceCard {
    DW_COMPONENT(CardRewardGold)
public:
    CardRewardGold() : StoredBalanceCard(keys::Gold) {}
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

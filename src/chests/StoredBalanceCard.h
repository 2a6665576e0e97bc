#pragma once
// What the gold, gem and energy cards share: when the card's object becomes active, the
// stored balance is read (with its new-game default) into the working total, the card's
// amount is added and the total is written back. Only the store changes: the balances in
// memory belong to their owners, which read the store again when the main scene starts.
#include "core/GameState.h"
#include "core/SaveKeys.h"
#include "platform/engine/Component.h"

namespace dw {

class StoredBalanceCard : public engine::Component {
public:
    GuardedInt amount{0};  ///< what the card adds
    GuardedInt total{0};   ///< the new balance while it is written

    void onEnable() override;

protected:
    explicit StoredBalanceCard(const keys::IntKey& balance) : balance_(balance) {}
    void reflectAs(engine::Reflection& r, const char* amountName, const char* totalName);

private:
    keys::IntKey balance_;
};

}  // namespace dw

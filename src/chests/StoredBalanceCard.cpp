/*
 * Adds a card's amount to the balance behind the key its derived class supplied, once per onEnable
 * call, and exposes both numbers under names that class chooses.
 */
#include "chests/StoredBalanceCard.h"

#include "platform/engine/Engine.h"

namespace dw {

void StoredBalanceCard::onEnable() {
    auto& store = engine().guardedPrefs();
    total = balance_.read(store);
    total += amount;
    balance_.write(store, total);
}

void StoredBalanceCard::reflectAs(engine::Reflection& r, const char* amountName, const char* totalName) {
    r.field(amountName, &amount);
    r.field(totalName, &total);
}

}  // namespace dw

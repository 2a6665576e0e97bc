/*
 * Adds a card's five amounts to the tower's shared counters in memory, then stores the five totals
 * under their own save keys.
 */
#include "chests/CardReward.h"

#include "chests/CardGrant.h"
#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
// Goes through addInFull, so a counter near the 32-bit limit stops there.
void add(GuardedInt& counter, const GuardedInt& amount) { counter = addInFull(counter, amount); }
}  // namespace

void CardReward::onEnable() {
    using Tower = UpgradeTowerState;
    add(Tower::currentBuilderCard, builder);
    add(Tower::currentDamageCard, damage);
    add(Tower::currentSpeedCard, attackSpeed);
    add(Tower::currentIncomeCard, income);
    add(Tower::currentBulletCard, bullet);

    auto& store = engine().guardedPrefs();
    // The five writes don't depend on the amounts: a counter whose amount was 0 is stored again
    // with the value it had.
    keys::currentDamageCard.write(store, Tower::currentDamageCard);
    keys::currentSpeedCard.write(store, Tower::currentSpeedCard);
    keys::currentBulletCard.write(store, Tower::currentBulletCard);
    keys::currentBuilderCard.write(store, Tower::currentBuilderCard);
    keys::currentIncomeCard.write(store, Tower::currentIncomeCard);
}

// These names are the ones the CardReward entry in ChestContent.cpp lists as its amounts, so
// change both together.
void CardReward::reflect(engine::Reflection& r) {
    r.field("builder", &builder);
    r.field("damage", &damage);
    r.field("attackSpeed", &attackSpeed);
    r.field("income", &income);
    r.field("bullet", &bullet);
}

}  // namespace dw

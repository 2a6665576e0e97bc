/*
 * Pays a tower card into the shared game state, then writes the resulting totals, so the store
 * receives sums and not the card's amounts.
 */
#include "chests/CardReward.h"

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
void add(GuardedInt& counter, const GuardedInt& amount) { counter += amount; }  // saturating
}  // namespace

void CardReward::onEnable() {
    auto& tower = gameState(engine()).UpgradeTower;
    // The pairs are matched by hand, and one differs in name: attackSpeed feeds currentSpeedCard.
    // A new amount needs a line here, a write below and a field in reflect().
    add(tower.currentBuilderCard, builder);
    add(tower.currentDamageCard, damage);
    add(tower.currentSpeedCard, attackSpeed);
    add(tower.currentIncomeCard, income);
    add(tower.currentBulletCard, bullet);

    auto& store = engine().guardedPrefs();
    keys::currentDamageCard.write(store, tower.currentDamageCard);
    keys::currentSpeedCard.write(store, tower.currentSpeedCard);
    keys::currentBulletCard.write(store, tower.currentBulletCard);
    keys::currentBuilderCard.write(store, tower.currentBuilderCard);
    keys::currentIncomeCard.write(store, tower.currentIncomeCard);
}

void CardReward::reflect(engine::Reflection& r) {
    r.field("builder", &builder);
    r.field("damage", &damage);
    r.field("attackSpeed", &attackSpeed);
    r.field("income", &income);
    r.field("bullet", &bullet);
}

}  // namespace dw

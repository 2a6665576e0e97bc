/*
 * Pays an army card in two passes over one table of counter pointers: the amounts are added first,
 * then the new totals are written to the guarded store.
 */
#include "chests/CardArmy.h"

#include <array>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

void CardArmy::onEnable() {
    auto& army = gameState(engine()).UpgradeArmy;
    const std::array<GuardedInt*, 4> counters{&army.currentArmy1Card, &army.currentArmy2Card,
                                              &army.currentArmy3Card, &army.currentArmy4Card};
    const std::array<const GuardedInt*, 4> amounts{&army1, &army2, &army3, &army4};
    for (size_t i = 0; i < counters.size(); ++i) *counters[i] += *amounts[i];

    auto& store = engine().guardedPrefs();
    // Keys count the types from 1 and the table from 0: type 3 writes counters[2], which received
    // army3.
    for (int type = 1; type <= 4; ++type)
        keys::currentArmyCard.write(store, type, counters[static_cast<size_t>(type - 1)]->get());
}

void CardArmy::reflect(engine::Reflection& r) {
    r.field("army1", &army1);
    r.field("army2", &army2);
    r.field("army3", &army3);
    r.field("army4", &army4);
}

}  // namespace dw

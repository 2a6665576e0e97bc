/*
 * Sells units for whichever energy the derived class supplies: energy() gives the counter to test
 * and charge, and refresh() redraws it after a purchase. update() keeps the buttons in step with
 * the same prices.
 */
#include "battle/UnitButtons.h"

#include <string>

#include "platform/character/UnitSpawner.h"
#include "platform/engine/Widgets.h"

namespace dw {

character::UnitSpawner* UnitButtons::spawnerOf(int type) const {
    switch (type) {
        case 1: return army1;
        case 2: return army2;
        case 3: return army3;
        case 4: return army4;
        default: return nullptr;
    }
}

void UnitButtons::SpawnArmy(int type) {
    std::int32_t cost = battle::costOf(costs_, type);
    // Tested here as well as in update(), because the reflected operations call this without going
    // through a button.
    if (energy() < cost) return;
    if (character::UnitSpawner* spawner = spawnerOf(type)) spawner->Spawn();
    // energy() returns a reference, so this charges the fight's own counter and not a copy.
    energy() -= cost;
    refresh();
}

void UnitButtons::update() {
    // Checked each frame, since the energy also changes outside this class.
    for (int type = 1; type <= battle::kUnitTypes; ++type)
        if (engine::Button* button = buttons[static_cast<size_t>(type - 1)])
            button->interactable = energy() >= battle::costOf(costs_, type);
}

void UnitButtons::reflect(engine::Reflection& r) {
    for (int type = 1; type <= battle::kUnitTypes; ++type)
        r.operation("SpawnArmy" + std::to_string(type), [this, type] { SpawnArmy(type); });
}

}  // namespace dw

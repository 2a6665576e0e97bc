/*
 * Gives a die its level, picture and weapon when a cell creates it, and gives the dragged copy its
 * picture together with the level and the cell it came from.
 */
#include "board/Item.h"

#include <algorithm>

#include "board/DiePictures.h"
#include "board/Slot.h"
#include "core/GameState.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"

namespace dw {

void Item::Init(int level, Slot* slot) {
    // Raises the level to builder first, so a level 1 with builder at 3 becomes 3; the picture
    // limit below has the last word.
    id = std::max(level, static_cast<int>(gameState(engine()).UpgradeTower.builder));
    // A level beyond the last picture (a damaged or hand-edited save) becomes the highest die.
    id = std::min(id, DiePictures::of(engine()).highestLevel());
    parentSlot = slot;
    if (visualRenderer) visualRenderer->picture = DiePictures::of(engine()).GetItemVisualById(id);
    ActivateWeapon();
}

void Item::ActivateWeapon() {
    if (id >= 0 && static_cast<size_t>(id) < weapons.size() && weapons[static_cast<size_t>(id)])
        weapons[static_cast<size_t>(id)]->setActive(true);
}

void Item::reflect(engine::Reflection& r) {
    r.field("id", &id);
    r.operation("ActivateWeapon", [this] { ActivateWeapon(); });
}

// Takes the level as it is, with no raise to builder, because PickUp passes that of a die Init has
// already settled.
void ItemInfo::InitDummy(int originSlot, int level) {
    slotId = originSlot;
    itemId = level;
    if (visualRenderer) visualRenderer->picture = DiePictures::of(engine()).GetItemVisualById(level);
}

void ItemInfo::reflect(engine::Reflection& r) {
    r.field("slotId", &slotId);
    r.field("itemId", &itemId);
}

}  // namespace dw

#pragma once
// A die standing on a cell, and the carried copy of a die while it is dragged.
#include <vector>

#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class SpriteRenderer;
}
class Slot;

class Item : public engine::Component {
    DW_COMPONENT(Item)
public:
    int id = 0;  ///< the die's level
    Slot* parentSlot = nullptr;
    engine::SpriteRenderer* visualRenderer = nullptr;
    std::vector<engine::Object*> weapons;  ///< weapon objects by die level

    void Init(int id, Slot* slot);
    void ActivateWeapon();
    void reflect(engine::Reflection& r) override;
};

class ItemInfo : public engine::Component {
    DW_COMPONENT(ItemInfo)
public:
    int slotId = 0;
    int itemId = 0;
    engine::SpriteRenderer* visualRenderer = nullptr;

    void InitDummy(int slotId, int itemId);
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

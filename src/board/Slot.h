#pragma once
// A cell of the merge board, and the companion that writes the cell's content to the store.
#include <cstdint>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class Item;

enum class SlotState : std::int32_t {
    Empty = 0,
    Full = 1
};

class Slot : public engine::Component {
    DW_COMPONENT(Slot)
public:
    int id = 0;
    Item* currentItem = nullptr;
    SlotState state = SlotState::Empty;

    void CreateItem(int id);
    void ChangeStateTo(SlotState targetState);
    void SaveItem();
    void ItemGrabbed();
    void ReceiveItem(int id);

    void reflect(engine::Reflection& r) override;
};

class SaveItemSlot : public engine::Component {
    DW_COMPONENT(SaveItemSlot)
public:
    Slot* slot = nullptr;
    GuardedInt itemId{0};  ///< the last die level written

    void SaveItemId();
    void awake() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

/*
 * Puts a die on a cell, takes it off and saves the change. ChangeStateTo sends a message to the
 * cell's own object, and the SaveItemSlot on that object answers by writing the current die's
 * level under the cell's id. currentItem must therefore be right when the message goes out.
 */
#include "board/Slot.h"

#include "board/Item.h"
#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
/// What a cell tells its own object when its die changes: the cell's saver writes it down.
constexpr std::string_view kSaveItemMessage = "SaveItemId";
}  // namespace

void Slot::CreateItem(int level) {
    engine::Object* die = scene().instantiate("Die", &object());
    if (!die) return;
    die->transform().localPosition = {0, 0, 0};
    die->transform().localScale = {1, 1, 1};
    currentItem = die->getComponent<Item>();
    // The level is settled before the state changes, because that change saves the die's id, which
    // Init may have raised or lowered.
    currentItem->Init(level, this);
    ChangeStateTo(SlotState::Full);
}

void Slot::ChangeStateTo(SlotState targetState) {
    state = targetState;
    if (state == SlotState::Empty) {
        if (currentItem) {
            currentItem->id = keys::kEmptyCell;  // the outgoing die carries the empty mark into the write
            SaveItem();
        } else {
            // Written directly, since SaveItemId does nothing for a cell without a die.
            keys::SaveItemSlot.write(engine().guardedPrefs(), id, keys::kEmptyCell);
        }
    } else {
        SaveItem();
    }
}

void Slot::SaveItem() { object().sendMessage(kSaveItemMessage); }

void Slot::ItemGrabbed() {
    if (currentItem) scene().destroy(currentItem->object());
    ChangeStateTo(SlotState::Empty);
    // Cleared last, because ChangeStateTo writes the empty mark through this pointer.
    currentItem = nullptr;
}

// A full cell does not merge here: a die of equal level is only saved again, and another level is
// ignored.
void Slot::ReceiveItem(int level) {
    if (state == SlotState::Empty) {
        CreateItem(level);
        SaveItem();
    } else if (currentItem && currentItem->id == level) {
        SaveItem();
    }
}

void Slot::reflect(engine::Reflection& r) {
    r.field("id", &id);
    r.sends(std::string(kSaveItemMessage));
    r.operation("SaveItem", [this] { SaveItem(); });
    r.operation("ItemGrabbed", [this] { ItemGrabbed(); });
    r.operationInt("CreateItem", [this](std::int32_t level) { CreateItem(level); });
    r.operationInt("ReceiveItem", [this](std::int32_t level) { ReceiveItem(level); });
}

void SaveItemSlot::awake() { slot = object().getComponent<Slot>(); }

void SaveItemSlot::SaveItemId() {
    if (!slot || !slot->currentItem) return;
    itemId = slot->currentItem->id;
    keys::SaveItemSlot.write(engine().guardedPrefs(), slot->id, itemId);
}

void SaveItemSlot::reflect(engine::Reflection& r) {
    r.field("itemId", &itemId);
    r.operation(std::string(kSaveItemMessage), [this] { SaveItemId(); });
}

}  // namespace dw

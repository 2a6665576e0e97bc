/*
 * Runs the merge board: a pointer press lifts a die into a carried copy, holding moves the copy,
 * and release puts it on an empty cell, merges it or sends it home. Each Slot saves its own
 * content; the price and the one die in hand are kept here, the latter under two save keys of its
 * own. awake loads the pictures before start restores the dice, because Item::Init limits levels
 * by the picture list. While a die is in hand its home cell is empty but reserved, so purchases
 * pass it by.
 */
#include "board/GameController.h"

#include <string>

#include "board/DiePictures.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "core/ResourcesController.h"
#include "missions/MissionController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
void play(engine::AudioSource* sound) {
    if (sound) sound->play();
}
}  // namespace

GameController* GameController::of(const engine::Scene& scene) {
    for (GameController* board : scene.componentsOfType<GameController>())
        if (board->hasAwoken()) return board;
    return nullptr;
}

void GameController::awake() { DiePictures::of(engine()).InitResources(engine().services().tables); }

void GameController::start() {
    buildGold = keys::buildGold.read(engine().guardedPrefs());
    RefreshText();
    slotDictionary.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i]->id = static_cast<int>(i);
        slotDictionary[static_cast<int>(i)] = slots[i];
    }
    // The ids set above must be in place by now, because a restored die is saved under its cell's
    // id. The saved cells are filled before the carried die is placed, so that it sees which cells
    // are taken.
    CreateSaveItem();
    RestoreCarriedDie();
}

void GameController::update() {
    auto& input = engine().input();
    // Press and release share one call; SendRayCast tells them apart by whether a die is in hand.
    // After a click without movement the cell is already empty on release, so the die goes back
    // into it.
    if (input.pointerWentDown()) SendRayCast();
    if (input.pointerHeld() && carryingItem) OnItemSelected();
    if (input.pointerWentUp()) SendRayCast();
    if (input.keyWentDown(engine::Key::Space)) PlaceRandomItem();
}

void GameController::PlaceRandomItem() {
    if (!AnyCellFreeForANewDie()) {
        play(soundNoPlaces);
        return;
    }
    Slot* picked = nullptr;
    // Draws again until a free cell comes up; the check above makes sure there is one, without
    // which this loop would not end.
    do {
        picked = slots[static_cast<size_t>(engine().random().range(0, static_cast<int>(slots.size())))];
    } while (!IsFreeForANewDie(*picked));
    if (gameState(engine()).ResourcesController.gold < buildGold) {
        play(soundNoRessources);
        if (notRes) notRes->setActive(true);
        return;
    }
    play(soundCreateItem);
    // With a price of 10 and 25 gold, the purchase leaves 15 gold and the next die costs 12.
    gameState(engine()).ResourcesController.gold -= buildGold;
    picked->CreateItem(gameState(engine()).UpgradeTower.builder);
    if (resourcesController) {
        resourcesController->RefreshResources();
        resourcesController->Save();
    }
    buildGold += kPriceStep;
    keys::buildGold.write(engine().guardedPrefs(), buildGold);
    RefreshText();
    gameState(engine()).MissionController.currentValue3 += 1;
}

bool GameController::CanAffordDie() const { return gameState(engine()).ResourcesController.gold >= buildGold; }

void GameController::RefreshText() {
    if (buildGoldText) buildGoldText->text = std::to_string(buildGold.get());
}

// A saved level goes through Item::Init again, so it can come back higher: a saved 2 with builder
// at 3 becomes a 3, and CreateItem has that 3 saved.
void GameController::CreateSaveItem() {
    auto& store = engine().guardedPrefs();
    for (size_t i = 0; i < slots.size() && !AllSlotsOccupied(); ++i) {
        std::int32_t level = keys::SaveItemSlot.read(store, static_cast<int>(i));
        if (level >= 0 && level != keys::kEmptyCell) slots[i]->CreateItem(level);
    }
}

// A die that was in the player's hand when the game was killed goes back to its cell (or,
// should that be taken, to the first empty one).
void GameController::RestoreCarriedDie() {
    auto& store = engine().guardedPrefs();
    const std::int32_t level = keys::carriedItemId.read(store);
    if (level < 0 || level == keys::kEmptyCell) return;
    Slot* cell = GetSlotById(keys::carriedSlotId.read(store));
    if (!cell || cell->state != SlotState::Empty) cell = FirstEmptyCell();
    if (!cell) return;  // no room: the die waits in the save for a start with a free cell
    // Creating the die saves its cell first; in the other order the save would for a moment hold
    // the die nowhere.
    cell->CreateItem(level);
    ForgetCarriedDie();
}

Slot* GameController::FirstEmptyCell() const {
    for (Slot* slot : slots)
        if (slot->state == SlotState::Empty) return slot;
    return nullptr;
}

void GameController::RememberCarriedDie() {
    keys::carriedItemId.write(engine().guardedPrefs(), carryingItem->itemId);
    keys::carriedSlotId.write(engine().guardedPrefs(), carryingItem->slotId);
}

// Only the level is cleared. The slot id may stay stale, because RestoreCarriedDie stops at an
// empty level before reading it.
void GameController::ForgetCarriedDie() { keys::carriedItemId.write(engine().guardedPrefs(), keys::kEmptyCell); }

void GameController::SendRayCast() {
    engine::Camera* camera = scene().mainCamera();
    if (!camera) return;
    engine::Vec3 world = camera->screenToWorld(engine().input().pointerScreen());
    engine::Collider* hit = scene().physics().overlapPoint(world.xy());
    Slot* slot = hit ? hit->object().getComponent<Slot>() : nullptr;
    if (!slot) {
        if (carryingItem) OnItemCarryFail();
        return;
    }
    if (slot->state == SlotState::Full && !carryingItem) {
        PickUp(*slot);
    } else if (slot->state == SlotState::Empty && carryingItem) {
        slot->CreateItem(carryingItem->itemId);
        DropCarried();
    } else if (slot->state == SlotState::Full && carryingItem) {
        // Only equal levels below maxItem merge: two level-3 dice do, while a 3 dropped on a 4
        // goes home, and so does a die of level maxItem dropped on its equal.
        if (slot->currentItem && slot->currentItem->id == carryingItem->itemId && carryingItem->itemId < maxItem) {
            OnItemMergedWithTarget(slot->id);
            play(soundMerge);
        } else {
            OnItemCarryFail();
        }
    }
}

void GameController::PickUp(Slot& slot) {
    engine::Object* copy = scene().instantiate("CarriedDie");
    if (!copy) return;
    copy->setPosition(slot.object().position());
    copy->transform().localScale = {2, 2, 2};
    carryingItem = copy->getComponent<ItemInfo>();
    // The level must be read before ItemGrabbed, which marks the die with the empty value and
    // drops the cell's pointer to it.
    carryingItem->InitDummy(slot.id, slot.currentItem->id);
    slot.ItemGrabbed();
    RememberCarriedDie();
}

// Every drop (on a cell, onto a die, back home) writes the die's new cell in the same
// frame as this, so the save holds the die in exactly one place at every frame's end.
void GameController::DropCarried() {
    if (!carryingItem) return;
    scene().destroy(carryingItem->object());
    carryingItem = nullptr;
    ForgetCarriedDie();
}

void GameController::OnItemSelected() {
    engine::Camera* camera = scene().mainCamera();
    if (!camera || !carryingItem) return;
    _target = camera->screenToWorld(engine().input().pointerScreen());
    _target.z = 0;
    float d = engine::distance(object().position(), _target);
    // The step grows with the frame time and with the distance from the board's own object to the
    // pointer: at 3 units and a frame of 0.02 s the copy may move 0.6 units.
    float step = static_cast<float>(engine().deltaTime()) * 10.0f * d;
    engine::Object& copy = carryingItem->object();
    copy.setPosition(engine::moveTowards(copy.position(), _target, step));
}

void GameController::OnItemMergedWithTarget(int targetSlotId) {
    Slot* target = GetSlotById(targetSlotId);
    if (!target || !carryingItem) return;
    if (target->currentItem) scene().destroy(target->currentItem->object());
    target->currentItem = nullptr;
    // Two level-3 dice give a level 4, or builder's level if that is higher. The origin cell was
    // already saved as empty at pick-up, so only this cell needs writing.
    target->CreateItem(carryingItem->itemId + 1);
    gameState(engine()).MissionController.currentValue4 += 1;
    DropCarried();
}

void GameController::OnItemCarryFail() {
    if (!carryingItem) return;
    // The home cell is still empty, as IsFreeForANewDie keeps purchases off it.
    if (Slot* origin = GetSlotById(carryingItem->slotId)) origin->CreateItem(carryingItem->itemId);
    DropCarried();
}

Slot* GameController::GetSlotById(int id) {
    auto it = slotDictionary.find(id);
    return it == slotDictionary.end() ? nullptr : it->second;
}

// The cell a die was picked up from stays its own while the die is in hand: a die bought
// there meanwhile would leave the carried one nowhere to go back to, and one of the two lost.
bool GameController::IsFreeForANewDie(const Slot& slot) const {
    return slot.state == SlotState::Empty && !(carryingItem && carryingItem->slotId == slot.id);
}

bool GameController::AnyCellFreeForANewDie() const {
    for (const Slot* slot : slots)
        if (IsFreeForANewDie(*slot)) return true;
    return false;
}

bool GameController::AllSlotsOccupied() const {
    for (const Slot* slot : slots)
        if (slot->state == SlotState::Empty) return false;
    return true;
}

// A die in the player's hand lives only in the carried copy; when the game goes to the
// background, quits or leaves the scene mid-drag, it goes back to its cell.
void GameController::onApplicationPause(bool paused) {
    if (paused) OnItemCarryFail();
}

void GameController::onApplicationQuit() { StoreCarriedDieOnItsCell(); }

void GameController::onDisable() { StoreCarriedDieOnItsCell(); }

// Writes only the save and creates no die, unlike OnItemCarryFail, which serves a pause, after
// which play can go on. Clearing carryingItem makes a second call, such as onDisable after a quit,
// do nothing.
void GameController::StoreCarriedDieOnItsCell() {
    if (!carryingItem) return;
    keys::SaveItemSlot.write(engine().guardedPrefs(), carryingItem->slotId, carryingItem->itemId);
    carryingItem = nullptr;
    ForgetCarriedDie();
}

void GameController::reflect(engine::Reflection& r) {
    r.field("buildGold", &buildGold);
    r.field("buildGoldText", &buildGoldText);
    r.field("maxItem", &maxItem);
    r.field("notRes", &notRes);
    r.field("soundCreateItem", &soundCreateItem);
    r.field("soundNoPlaces", &soundNoPlaces);
    r.field("soundNoRessources", &soundNoRessources);
    r.field("soundMerge", &soundMerge);
    r.operation("PlaceRandomItem", [this] { PlaceRandomItem(); });
    r.operation("RefreshText", [this] { RefreshText(); });
    r.operation("CreateSaveItem", [this] { CreateSaveItem(); });
    r.operation("OnItemCarryFail", [this] { OnItemCarryFail(); });
    r.operationInt("OnItemMergedWithTarget", [this](std::int32_t id) { OnItemMergedWithTarget(id); });
}

}  // namespace dw

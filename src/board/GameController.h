#pragma once
// The merge board: buying dice for a rising gold price, picking them up with the pointer,
// dropping them on empty cells, merging equal dice into the next level, and restoring the
// saved board when the scene starts.
#include <map>
#include <vector>

#include "core/DieLevels.h"
#include "core/GameState.h"
#include "core/SaveKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw {

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class ItemInfo;
class ResourcesController;
class Slot;

class GameController : public engine::Component {
    DW_COMPONENT(GameController)
public:
    /// The scene's board once it has woken; none in a scene without one.
    static GameController* of(const engine::Scene& scene);

    static constexpr std::int32_t kFirstDiePrice = keys::buildGold.fallback;
    static constexpr std::int32_t kPriceStep = 2;

    GuardedInt buildGold{kFirstDiePrice};
    engine::Text* buildGoldText = nullptr;
    int maxItem = kTopDieLevel;  ///< two dice merge only while their level is below this
    engine::Object* notRes = nullptr;
    ResourcesController* resourcesController = nullptr;
    engine::AudioSource* soundCreateItem = nullptr;
    engine::AudioSource* soundNoPlaces = nullptr;
    engine::AudioSource* soundNoRessources = nullptr;
    engine::AudioSource* soundMerge = nullptr;
    std::vector<Slot*> slots;  ///< board order; the position is the cell's id
    engine::Vec3 _target{};
    ItemInfo* carryingItem = nullptr;
    std::map<int, Slot*> slotDictionary;

    void PlaceRandomItem();
    /// True when the gold balance pays the next die's price.
    bool CanAffordDie() const;
    void RefreshText();
    void CreateSaveItem();
    void SendRayCast();
    void OnItemSelected();
    void OnItemMergedWithTarget(int targetSlotId);
    void OnItemCarryFail();
    Slot* GetSlotById(int id);
    bool AllSlotsOccupied() const;

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDisable() override;
    void reflect(engine::Reflection& r) override;

private:
    bool IsFreeForANewDie(const Slot& slot) const;
    bool AnyCellFreeForANewDie() const;
    void PickUp(Slot& slot);
    void DropCarried();
    void StoreCarriedDieOnItsCell();
    void RememberCarriedDie();
    void ForgetCarriedDie();
    void RestoreCarriedDie();
    Slot* FirstEmptyCell() const;
};

}  // namespace dw

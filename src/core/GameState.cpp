/*
 * Builds a run's index of shared values: the constructor hands each holder to enter, whose visitor
 * registers what that holder's reflect lists.
 */
#include "core/GameState.h"

#include "platform/engine/Engine.h"

namespace dw {

GameState::GameState() {
    enter(ResourcesController);
    enter(PvPManager);
    enter(LevelManager);
    enter(UpgradeTower);
    enter(UpgradeArmy);
    enter(MissionController);
    enter(MissionStars);
    enter(Tutorial);
    enter(MobileAds);
    enter(Allowances);
    enter(IncomeOffline);
    enter(PvpBattle);
    enter(BattleResources);
    enter(AiSlots);
    enter(EnemyLevel);
}

// Each value is restorable to what it holds now, its initial value.
template <class Holder>
void GameState::enter(Holder& holder) {
    // Fields that reflect omits, such as LevelManager.keptChestLooked and Allowances.loaded, get
    // no entry and so no restore.
    holder.reflect([this](std::string_view name, auto& value) {
        std::string qualified = std::string(Holder::kOwner) + "." + std::string(name);
        // The reset keeps a reference to the member but a copy of its starting value, so
        // army1Level returns to 1, not 0.
        classValues().add(std::move(qualified), &value, [&value, initial = value] { value = initial; });
    });
}

GameState& gameState(engine::Engine& engine) {
    // The cast is unchecked: the engine's run state must be a GameState.
    return static_cast<GameState&>(engine.runState());
}

}  // namespace dw

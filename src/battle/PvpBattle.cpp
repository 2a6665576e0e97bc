/*
 * Supplies the energy the player spends in a battle. The start loads and shows it, then one
 * endless sequence adds a point and redraws every second. The value lives in the shared game
 * state, where the unit buttons reach it too, and the two free functions also serve the raid.
 */
#include "battle/PvpBattle.h"

#include <string>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

// The text is written before the correction: a value of -5 is shown as -5 and stored as 0, and the
// next call shows 0.
void refreshBattleEnergy(GuardedInt& value, engine::Text* text) {
    if (text) text->text = std::to_string(value.get());
    if (value < 0) value = 0;
}

void startWithTheGameRunning(engine::Engine& engine) { engine.setTimeScale(1); }

void PvpBattle::start() {
    startWithTheGameRunning(engine());
    gameState(engine()).PvpBattle.energyBattle = keys::energyBattleInBattle.read(engine().guardedPrefs());
    if (energyBattleText) energyBattleText->text = std::to_string(gameState(engine()).PvpBattle.energyBattle.get());
    startSequence(AddEnergy());
}

engine::Sequence PvpBattle::AddEnergy() {
    for (;;) {
        co_await engine::waitSeconds(1);
        gameState(engine()).PvpBattle.energyBattle += 1;
        RefreshResources();
    }
}

void PvpBattle::RefreshResources() { refreshBattleEnergy(gameState(engine()).PvpBattle.energyBattle, energyBattleText); }

void PvpBattle::reflect(engine::Reflection& r) {
    r.field("energyBattleText", &energyBattleText);
    r.operation("RefreshResources", [this] { RefreshResources(); });
}

}  // namespace dw

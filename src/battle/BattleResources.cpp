/*
 * Runs a raid from its first frame to its single result window. The start loads the energy into
 * the shared game state and launches two endless sequences, one redrawing the energy every second
 * and one testing for victory. The defeat test runs on request, once per call, and looks for
 * victory before it settles on defeat. Both tests end in showResult, which freezes game time.
 */
#include "battle/BattleResources.h"

#include "battle/PvpBattle.h"
#include "core/SaveKeys.h"
#include "platform/character/Layers.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
constexpr double kTestSeconds = 3;

}  // namespace

// A raid has one result: the first window shown is it, and neither test opens another.
void BattleResources::showResult(engine::Object* window, engine::AudioSource* sound) {
    if (resultShown_) return;
    resultShown_ = true;
    if (sound) sound->play();
    if (window) window->setActive(true);
    engine().setTimeScale(0);
}

bool BattleResources::everyDieGone() const {
    // Compares running totals, not a count of standing dice: 12 placed and 11 gone fails, 12 and
    // 12 passes. With no die placed yet the totals are also equal.
    const auto& raid = gameState(engine()).BattleResources;
    return raid.diceSpawn == raid.diceDeath;
}

void BattleResources::start() {
    startWithTheGameRunning(engine());
    // Replaces whatever the shared state still holds, including energy paid for dice disabled
    // while an earlier raid was torn down.
    gameState(engine()).BattleResources.energyBattle = keys::energyBattleInRaid.read(engine().guardedPrefs());
    if (energyBattleText) energyBattleText->text = std::to_string(gameState(engine()).BattleResources.energyBattle.get());
    startSequence(WinWindow());
    startSequence(RefreshInfo());
}

engine::Sequence BattleResources::WinWindow() {
    for (;;) {
        // Waiting comes before the first test because the counters already match until the base
        // has placed its dice.
        co_await engine::waitSeconds(kTestSeconds);
        Win();
    }
}

engine::Sequence BattleResources::RefreshInfo() {
    for (;;) {
        co_await engine::waitSeconds(1);
        RefreshResources();
    }
}

void BattleResources::RefreshResources() { refreshBattleEnergy(gameState(engine()).BattleResources.energyBattle, energyBattleText); }

void BattleResources::Win() {
    if (everyDieGone()) showResult(winWindow, winSound);
}

void BattleResources::CheckDeathArmy() { startSequence(CheckArmy()); }

engine::Sequence BattleResources::CheckArmy() {
    co_await engine::waitSeconds(kTestSeconds);
    army = scene().findWithTag(character::kArmyTag);
    armyFound_ = static_cast<std::int32_t>(army.size());
    // Only an energy of exactly 0 together with an empty field goes on to a result; a single point
    // left keeps the raid open.
    if (gameState(engine()).BattleResources.energyBattle != 0 || !army.empty()) co_return;
    // Out of energy and units as the last die fell is still the base destroyed: a victory.
    if (everyDieGone()) showResult(winWindow, winSound);
    else showResult(loseWindow, loseSound);
}

void BattleResources::reflect(engine::Reflection& r) {
    r.field("energyBattleText", &energyBattleText);
    r.field("winWindow", &winWindow);
    r.field("loseWindow", &loseWindow);
    r.field("winSound", &winSound);
    r.field("loseSound", &loseSound);
    r.field("army", &armyFound_);
    r.operation("RefreshResources", [this] { RefreshResources(); });
    r.operation("Win", [this] { Win(); });
    r.operation("CheckDeathArmy", [this] { CheckDeathArmy(); });
}

}  // namespace dw

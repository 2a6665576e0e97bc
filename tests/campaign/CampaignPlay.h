#pragma once
// Helpers for playing the wall defence in scenario tests: a wave layout of the test's
// own, enemies in play, turrets on the board, the enemy tables, and waiting for a moment
// of the game (frames of game time, never a clock).
#include <functional>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "core/TableAssets.h"
#include "platform/character/Health.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/character/WaveSpawner.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"

namespace dw::test {

using character::LevelPlan;
using character::WaveLayout;
using character::WavePlan;

inline character::WaveSpawner& spawner(Harness& h) { return h.component<character::WaveSpawner>(); }

/// The campaign plays `levels` (a cycle), starting the current level afresh.
inline void playLayout(Harness& h, std::vector<LevelPlan> levels, double startDelay = 1, double waveGap = 1) {
    WaveLayout layout;
    layout.levelStartDelay = startDelay;
    layout.waveGap = waveGap;
    layout.levels = std::move(levels);
    spawner(h).useLayout(layout);
}
/// No waves come for the length of a test.
inline void quietField(Harness& h) { playLayout(h, {LevelPlan{{WavePlan{1, 0, false}}}}, 600); }

inline std::vector<engine::Object*> enemiesInPlay(Harness& h) { return h.scene().findWithTag("Enemy"); }

/// Kills one enemy through the console, as a script would.
inline void kill(Harness& h, engine::Object& enemy) { h.run("call Health[" + enemy.name() + "].Kill"); }
inline void killEnemiesInPlay(Harness& h) {
    for (engine::Object* enemy : enemiesInPlay(h)) kill(h, *enemy);
}

/// Runs frames until `done`, at most `seconds` of real (and, while playing, game) time.
inline bool playUntil(Harness& h, const std::function<bool()>& done, double seconds = 120) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (done()) return true;
        h.frames(1);
    }
    return done();
}
inline bool shown(Harness& h, const std::string& object) { return h.read(object) == "true"; }

inline int number(Harness& h, const std::string& selector) { return std::stoi(h.read(selector)); }

/// The enemy tables at campaign difficulty `d`.
inline int tableHealth(Harness& h, int d, std::string_view asset = content::enemyTables) {
    return h.game().tables().tables(asset).valueInt("health", d);
}
inline int tableGold(Harness& h, int d, std::string_view asset = content::enemyTables) {
    return h.game().tables().tables(asset).valueInt("gold", d);
}

/// Tower values as a tower screen at its first levels gives them: one projectile a shot,
/// a second between shots, the base damage.
inline void firstTowerLevels(Harness& h, int bullets = 1, const char* interval = "1", const char* damage = "1") {
    h.run("set UpgradeTower.bullet " + std::to_string(bullets) + "\nset UpgradeTower.attackSpeedPercent " + interval +
          "\nset UpgradeTower.damagePercent " + damage);
}

inline Item& placeDie(Harness& h, int cell, int level) {
    Slot* slot = h.component<GameController>().GetSlotById(cell);
    slot->CreateItem(level);
    return *slot->currentItem;
}
inline character::ProjectileWeapon& weaponOf(Item& die) {
    return *die.weapons.at(static_cast<size_t>(die.id))->getComponent<character::ProjectileWeapon>();
}

/// Presses the button on the named object, as the player would.
inline void press(Harness& h, const std::string& buttonObject) {
    engine::Object* o = h.scene().find(buttonObject);
    ASSERT_NE(o, nullptr) << buttonObject;
    auto* button = o->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << buttonObject;
    EXPECT_TRUE(o->activeInHierarchy()) << buttonObject << " is not on screen";
    EXPECT_TRUE(button->press()) << buttonObject << " is bound to nothing: " << button->binding;
}

/// A new game at campaign difficulty `d` (stored, as a returning player has it).
inline void atDifficulty(Harness& h, int d) {
    h.store().setInt("levelDifficulty", d);
    h.restart();
}

}  // namespace dw::test

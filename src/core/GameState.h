#pragma once
// The class-wide values the game's components share. Each owner class inherits its holder,
// so the values read as `ResourcesController::gold` or `LevelManager::levelDifficulty`
// from every scene. They hold their initial values at application start and keep their
// contents across scene changes; only the owners' loads replace them with the store's.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/Guarded.h"

namespace dw {

using store::GuardedBool;
using store::GuardedFloat;
using store::GuardedInt;

struct ResourcesControllerState {
    static inline GuardedInt gold{0};
    static inline GuardedInt gem{0};
};

struct PvPManagerState {
    static inline GuardedInt energy{0};
    static inline GuardedInt winning{0};
    static inline GuardedInt losing{0};
};

struct LevelManagerState {
    static inline GuardedInt currentLevel{0};
    static inline GuardedInt levelDifficulty{0};
    static inline bool levelFailed = false;
    static inline GuardedInt chest{0};  ///< 1 lucky, 2 silver, 3 epic, 4 magic
};

struct UpgradeTowerState {
    static inline GuardedInt currentDamageCard{0};
    static inline GuardedInt currentSpeedCard{0};
    static inline GuardedInt currentBulletCard{0};
    static inline GuardedInt currentBuilderCard{0};
    static inline GuardedInt currentIncomeCard{0};
    static inline GuardedInt builder{0};  ///< die level of a bought die, counted from 0
    static inline GuardedInt bullet{0};   ///< projectiles per turret shot
    static inline GuardedFloat damagePercent{0};       ///< damage multiplier of every projectile
    static inline GuardedFloat attackSpeedPercent{0};  ///< seconds between two turret shots
};

struct UpgradeArmyState {
    static inline GuardedInt army1Level{1}, army2Level{1}, army3Level{1}, army4Level{1};
    static inline GuardedInt currentArmy1Card{0}, currentArmy2Card{0}, currentArmy3Card{0}, currentArmy4Card{0};
    static inline GuardedInt army1Hp{0}, army2Hp{0}, army3Hp{0}, army4Hp{0};
    static inline GuardedInt army1Damage{0}, army2Damage{0}, army3Damage{0}, army4Damage{0};
};

struct MissionControllerState {
    static inline GuardedInt currentValue1{0};  ///< ordinary enemies destroyed
    static inline GuardedInt currentValue2{0};  ///< bosses destroyed
    static inline GuardedInt currentValue3{0};  ///< dice built
    static inline GuardedInt currentValue4{0};  ///< merges
    static inline GuardedInt currentValue5{0};  ///< gold earned
    static inline GuardedInt currentValue6{0};  ///< gems earned
};

struct MissionStarsState {
    static inline GuardedInt stars{0};
};

struct TutorialState {
    static inline std::int32_t tutorial = 1;  ///< the step due next, 1 to 3; 4 once finished
};

struct MobileAdsState {
    static inline GuardedInt adsEnergy{0};
};

struct IncomeOfflineState {
    static inline std::optional<std::string> realTime;  ///< last server time text; none until the first answer
    static inline bool errorRT = true;
    static inline std::int32_t income = 0;
};

struct PvpBattleState {
    static inline GuardedInt energyBattle{0};
};

struct BattleResourcesState {
    static inline GuardedInt energyBattle{0};
    static inline GuardedInt diceSpawn{0};
    static inline GuardedInt diceDeath{0};
};

/// Enters every class-wide value in the engine's index under "Owner.name", with its
/// initial value, so the console can reach it and a new run can restore it. Idempotent.
void registerClassValues();

}  // namespace dw

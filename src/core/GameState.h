#pragma once
// The values the game's components share, one set per run of the game: each app::Game owns
// one, made anew at each start and restart, and the engine holds it for the components. Its
// members are named after the owners, so the values read as
// `gameState(engine()).ResourcesController.gold` from every scene. They hold their initial
// values at the start of a run and keep their contents across scene changes; only the
// owners' loads replace them with the store's. Each holder lists its values by name, as the
// console knows them ("ResourcesController.gold").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/RunState.h"
#include "platform/store/Guarded.h"

namespace dw {

namespace engine {
class Engine;
}

using store::GuardedBool;
using store::GuardedFloat;
using store::GuardedInt;

struct ResourcesControllerState {
    static constexpr std::string_view kOwner = "ResourcesController";
    GuardedInt gold{0};
    GuardedInt gem{0};
    template <class Field>
    void reflect(Field&& field) {
        field("gold", gold);
        field("gem", gem);
    }
};

struct PvPManagerState {
    static constexpr std::string_view kOwner = "PvPManager";
    GuardedInt energy{0};
    GuardedInt winning{0};
    GuardedInt losing{0};
    GuardedInt winPercent{0};  ///< not stored; recomputed by RefreshText
    template <class Field>
    void reflect(Field&& field) {
        field("energy", energy);
        field("winning", winning);
        field("losing", losing);
        field("winPercent", winPercent);
    }
};

struct LevelManagerState {
    static constexpr std::string_view kOwner = "LevelManager";
    GuardedInt currentLevel{0};
    GuardedInt levelDifficulty{0};
    bool levelFailed = false;
    GuardedInt chest{0};           ///< 1 lucky, 2 silver, 3 epic, 4 magic
    GuardedInt defeatsInARow{0};   ///< defeats at the wall since the last level won
    bool stuckHintShown = false;   ///< the hint of this streak of defeats was shown
    bool keptChestLooked = false;  ///< this run's start looked for a chest kept from before a quit
    template <class Field>
    void reflect(Field&& field) {
        field("currentLevel", currentLevel);
        field("levelDifficulty", levelDifficulty);
        field("levelFailed", levelFailed);
        field("chest", chest);
        field("defeatsInARow", defeatsInARow);
        field("stuckHintShown", stuckHintShown);
    }
};

struct UpgradeTowerState {
    static constexpr std::string_view kOwner = "UpgradeTower";
    GuardedInt currentDamageCard{0};
    GuardedInt currentSpeedCard{0};
    GuardedInt currentBulletCard{0};
    GuardedInt currentBuilderCard{0};
    GuardedInt currentIncomeCard{0};
    GuardedInt builder{0};               ///< die level of a bought die, counted from 0
    GuardedInt bullet{0};                ///< projectiles per turret shot
    GuardedFloat damagePercent{0};       ///< damage multiplier of every projectile
    GuardedFloat attackSpeedPercent{0};  ///< seconds between two turret shots
    template <class Field>
    void reflect(Field&& field) {
        field("currentDamageCard", currentDamageCard);
        field("currentSpeedCard", currentSpeedCard);
        field("currentBulletCard", currentBulletCard);
        field("currentBuilderCard", currentBuilderCard);
        field("currentIncomeCard", currentIncomeCard);
        field("builder", builder);
        field("bullet", bullet);
        field("damagePercent", damagePercent);
        field("attackSpeedPercent", attackSpeedPercent);
    }
};

struct UpgradeArmyState {
    static constexpr std::string_view kOwner = "UpgradeArmy";
    GuardedInt army1Level{1}, army2Level{1}, army3Level{1}, army4Level{1};
    GuardedInt currentArmy1Card{0}, currentArmy2Card{0}, currentArmy3Card{0}, currentArmy4Card{0};
    GuardedInt army1Hp{0}, army2Hp{0}, army3Hp{0}, army4Hp{0};
    GuardedInt army1Damage{0}, army2Damage{0}, army3Damage{0}, army4Damage{0};
    template <class Field>
    void reflect(Field&& field) {
        field("army1Level", army1Level);
        field("army2Level", army2Level);
        field("army3Level", army3Level);
        field("army4Level", army4Level);
        field("currentArmy1Card", currentArmy1Card);
        field("currentArmy2Card", currentArmy2Card);
        field("currentArmy3Card", currentArmy3Card);
        field("currentArmy4Card", currentArmy4Card);
        field("army1Hp", army1Hp);
        field("army2Hp", army2Hp);
        field("army3Hp", army3Hp);
        field("army4Hp", army4Hp);
        field("army1Damage", army1Damage);
        field("army2Damage", army2Damage);
        field("army3Damage", army3Damage);
        field("army4Damage", army4Damage);
    }
};

struct MissionControllerState {
    static constexpr std::string_view kOwner = "MissionController";
    GuardedInt currentValue1{0};  ///< ordinary enemies destroyed
    GuardedInt currentValue2{0};  ///< bosses destroyed
    GuardedInt currentValue3{0};  ///< dice built
    GuardedInt currentValue4{0};  ///< merges
    GuardedInt currentValue5{0};  ///< gold earned
    GuardedInt currentValue6{0};  ///< gems earned
    template <class Field>
    void reflect(Field&& field) {
        field("currentValue1", currentValue1);
        field("currentValue2", currentValue2);
        field("currentValue3", currentValue3);
        field("currentValue4", currentValue4);
        field("currentValue5", currentValue5);
        field("currentValue6", currentValue6);
    }
};

struct MissionStarsState {
    static constexpr std::string_view kOwner = "MissionStars";
    GuardedInt stars{0};
    template <class Field>
    void reflect(Field&& field) {
        field("stars", stars);
    }
};

struct TutorialState {
    static constexpr std::string_view kOwner = "Tutorial";
    std::int32_t tutorial = 1;  ///< the step due next, 1 to 3; 4 once finished
    template <class Field>
    void reflect(Field&& field) {
        field("tutorial", tutorial);
    }
};

struct MobileAdsState {
    static constexpr std::string_view kOwner = "MobileAds";
    GuardedInt adsEnergy{0};
    template <class Field>
    void reflect(Field&& field) {
        field("adsEnergy", adsEnergy);
    }
};

/// Uses of the free treats' allowances in this mission cycle (see core/Allowances.h).
struct AllowancesState {
    static constexpr std::string_view kOwner = "Allowances";
    GuardedInt claimX5Used{0};
    GuardedInt energyTopUpUsed{0};
    GuardedInt winClaimX3Used{0};
    GuardedInt loseRewardX2Used{0};
    bool loaded = false;  ///< the counts were read from the store in this run
    template <class Field>
    void reflect(Field&& field) {
        field("claimX5Used", claimX5Used);
        field("energyTopUpUsed", energyTopUpUsed);
        field("winClaimX3Used", winClaimX3Used);
        field("loseRewardX2Used", loseRewardX2Used);
    }
};

struct IncomeOfflineState {
    static constexpr std::string_view kOwner = "IncomeOffline";
    std::optional<std::string> realTime;  ///< last server time text; none until the first answer
    bool errorRT = true;
    std::int32_t income = 0;
    template <class Field>
    void reflect(Field&& field) {
        field("realTime", realTime);
        field("errorRT", errorRT);
        field("income", income);
    }
};

struct PvpBattleState {
    static constexpr std::string_view kOwner = "PvpBattle";
    GuardedInt energyBattle{0};
    template <class Field>
    void reflect(Field&& field) {
        field("energyBattle", energyBattle);
    }
};

struct BattleResourcesState {
    static constexpr std::string_view kOwner = "BattleResources";
    GuardedInt energyBattle{0};
    GuardedInt diceSpawn{0};  ///< dice the raid bases have placed in this run
    GuardedInt diceDeath{0};  ///< of those, the ones gone out of play
    template <class Field>
    void reflect(Field&& field) {
        field("energyBattle", energyBattle);
        field("diceSpawn", diceSpawn);
        field("diceDeath", diceDeath);
    }
};

struct AiSlotsState {
    static constexpr std::string_view kOwner = "AiSlots";
    GuardedInt complexity{0};  ///< the last raid's difficulty roll, 1 to 99
    template <class Field>
    void reflect(Field&& field) {
        field("complexity", complexity);
    }
};

/// The health and bounty computed for the enemy that came into play last.
struct EnemyLevelState {
    static constexpr std::string_view kOwner = "EnemyLevel";
    GuardedInt health{0};
    GuardedInt gold{0};
    template <class Field>
    void reflect(Field&& field) {
        field("health", health);
        field("gold", gold);
    }
};

/// One run's shared values. Not copied: its index points into it.
class GameState final : public engine::RunState {
public:
    /// Every value at its initial value, entered in the index under "Owner.name".
    GameState();

    ResourcesControllerState ResourcesController;
    PvPManagerState PvPManager;
    LevelManagerState LevelManager;
    UpgradeTowerState UpgradeTower;
    UpgradeArmyState UpgradeArmy;
    MissionControllerState MissionController;
    MissionStarsState MissionStars;
    TutorialState Tutorial;
    MobileAdsState MobileAds;
    AllowancesState Allowances;
    IncomeOfflineState IncomeOffline;
    PvpBattleState PvpBattle;
    BattleResourcesState BattleResources;
    AiSlotsState AiSlots;
    EnemyLevelState EnemyLevel;

private:
    template <class Holder>
    void enter(Holder& holder);
};

/// The state of the run the engine plays.
GameState& gameState(engine::Engine& engine);

}  // namespace dw

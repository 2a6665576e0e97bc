// The simulated player's fight tactics: the dearest unit first, or counters read off the field.
#include "simulate/FightTactic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "Game.h"
#include "battle/UnitCosts.h"
#include "core/GameState.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/character/Unit.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "scenes/BattleData.h"
#include "simulate/PlayPolicy.h"
#include "upgrades/UpgradeArmy.h"

namespace dw::app {

namespace {

constexpr int kUnitsPerLook = 4;  ///< unit buttons a player taps in one look at a fight
constexpr const char* kTypeNames[battle::kUnitTypes] = {"Tiger", "Serenity", "Falcon", "Prometheus"};

std::string unitButton(const std::string& scene, int type) {
    return (scene == "Battle" ? "SpawnArmyBattle.SpawnArmy" : "SpawnArmy.SpawnArmy") + std::to_string(type);
}

/// Presses the unit button of `type`; a unit sent is counted in the run's record.
bool sendUnit(Turn& turn, const std::string& scene, int type) {
    if (!turn.press(unitButton(scene, type), "fights")) return false;
    ++turn.record().unitsSent[kTypeNames[type - 1]];
    return true;
}

class DearestFirst : public FightTactic {
public:
    void sendUnits(Turn& turn, const std::string& scene) override {
        int sent = 0;
        for (int type = battle::kUnitTypes; type >= 1 && sent < kUnitsPerLook;)
            if (sendUnit(turn, scene, type)) ++sent;
            else --type;
    }
};

/// The army type (1 to 4) a unit's object is named after, or none.
std::optional<int> typeNamed(const std::string& name) {
    for (int type = 1; type <= battle::kUnitTypes; ++type)
        if (name == kTypeNames[type - 1]) return type;
    return std::nullopt;
}

FighterStats statsOf(const scenes::UnitKind& kind, double health, double damage) {
    return {health, damage / std::max(0.05, static_cast<double>(kind.attackInterval)), kind.reach, kind.speed};
}

class Counter : public FightTactic {
public:
    Counter() : data_(scenes::battleData()) {}

    void sendUnits(Turn& turn, const std::string& scene) override {
        engine::Scene* current = turn.player().game().scene();
        if (!current) return;
        if (current->serial() != sceneSerial_) {
            sceneSerial_ = current->serial();
            answered_.clear();
        }
        if (scene == "Raid") sendForRaid(turn, scene);
        else sendForBattle(turn, scene, *current);
    }

private:
    FighterStats mine(Turn& turn, int type) const {
        const UpgradeArmyState& army = turn.player().game().state().UpgradeArmy;
        const GuardedInt* health = UpgradeArmy::hitPointsOf(army, type);
        const GuardedInt* damage = UpgradeArmy::damageOf(army, type);
        return statsOf(data_.player[static_cast<size_t>(type - 1)], health ? health->get() : 1, damage ? damage->get() : 0);
    }

    /// A foe as the field shows it: its health left, its hits and its pace.
    static FighterStats seen(engine::Object& foe, const character::Unit& unit) {
        auto* health = foe.getComponent<character::Health>();
        auto* touch = foe.getComponent<character::DamageOnTouch>();
        double damage = unit.shotDamage >= 0 ? unit.shotDamage : touch ? touch->damageCaused
                                                                       : 0;
        return {health ? static_cast<double>(health->currentHealth) : 1, damage / std::max(0.05f, unit.attackInterval), unit.reach,
                unit.speed};
    }

    /// Either side's damage against the type it counters, as the unit's bonus makes it.
    static FighterStats against(FighterStats stats, const scenes::UnitKind& kind, int otherType) {
        if (kind.bonusAgainst == otherType) stats.damagePerSecond *= kind.bonusFactor;
        return stats;
    }

    /// The type that trades best for its price against this foe (see tradeValue), bonuses counted.
    int answerTo(Turn& turn, const FighterStats& foe, int foeType) const {
        int best = 1;
        double bestValue = -1;
        for (int type = 1; type <= battle::kUnitTypes; ++type) {
            FighterStats me = against(mine(turn, type), data_.player[static_cast<size_t>(type - 1)], foeType);
            FighterStats them = against(foe, data_.opponent[static_cast<size_t>(foeType - 1)], type);
            if (double value = tradeValue(me, type, them, foeType); value > bestValue) {
                best = type;
                bestValue = value;
            }
        }
        return best;
    }

    void sendForBattle(Turn& turn, const std::string& scene, engine::Scene& current) {
        std::erase_if(answered_, [](const engine::ObjectRef& foe) { return foe.expired(); });
        int sent = 0;
        for (character::Unit* unit : current.componentsOfType<character::Unit>()) {
            engine::Object& foe = unit->object();
            if (sent >= kUnitsPerLook) return;
            if (foe.layer() != character::kEnemyLayer || !foe.activeInHierarchy() || foe.isDestroyed() || !typeNamed(foe.name()))
                continue;
            if (auto* health = foe.getComponent<character::Health>(); health && health->isDead()) continue;
            if (isAnswered(foe)) continue;
            // The counter waits for its price: a cheaper unit sent now would lose the duel.
            if (!sendUnit(turn, scene, answerTo(turn, seen(foe, *unit), *typeNamed(foe.name())))) return;
            answered_.push_back(foe.weak_from_this());
            ++sent;
        }
        if (sent == 0 && battleEnergy(turn) >= kPushEnergy) sendUnit(turn, scene, pushType(turn));
    }

    bool isAnswered(const engine::Object& foe) const {
        return std::any_of(answered_.begin(), answered_.end(), [&](const engine::ObjectRef& ref) { return ref.lock().get() == &foe; });
    }

    /// The type that trades best, on the mean, against the opponent's four types.
    int pushType(Turn& turn) const {
        int best = 1;
        double bestValue = -1;
        for (int type = 1; type <= battle::kUnitTypes; ++type) {
            double value = 0;
            for (int foeType = 1; foeType <= battle::kUnitTypes; ++foeType) {
                const scenes::UnitKind& kind = data_.opponent[static_cast<size_t>(foeType - 1)];
                FighterStats foe = against(statsOf(kind, kind.health, kind.damage), kind, type);
                value += tradeValue(against(mine(turn, type), data_.player[static_cast<size_t>(type - 1)], foeType), type, foe, foeType);
            }
            if (value > bestValue) {
                best = type;
                bestValue = value;
            }
        }
        return best;
    }

    static long long battleEnergy(Turn& turn) { return turn.player().game().state().PvpBattle.energyBattle; }

    /// The base's dice shoot every unit: health and damage together for the raid price.
    void sendForRaid(Turn& turn, const std::string& scene) const {
        int best = 1;
        double bestValue = -1;
        for (int type = 1; type <= battle::kUnitTypes; ++type) {
            FighterStats stats = mine(turn, type);
            double value = std::sqrt(stats.health * stats.damagePerSecond) / battle::costOf(battle::kRaidCosts, type);
            if (value > bestValue) {
                best = type;
                bestValue = value;
            }
        }
        for (int sent = 0; sent < kUnitsPerLook && sendUnit(turn, scene, best); ++sent) {
        }
    }

    /// Battle energy kept for a counter: above it and a push unit's price, a unit pushes on.
    static constexpr long long kPushEnergy = battle::kBattleCosts.back() + battle::kBattleCosts[1];

    scenes::BattleData data_;
    std::uint64_t sceneSerial_ = 0;
    std::vector<engine::ObjectRef> answered_;  ///< the opponent's units already met by a counter
};

}  // namespace

// Energy for energy: a duel won takes the foe's price off the field and keeps the share of
// the unit's health it has left; a duel lost takes off the share of the foe's health dealt.
double tradeValue(const FighterStats& mine, int type, const FighterStats& theirs, int theirType) {
    double myCost = battle::costOf(battle::kBattleCosts, type), theirCost = battle::costOf(battle::kBattleCosts, theirType);
    double margin = duelMargin(mine, theirs);
    double kept = margin > 1 ? (1 - 1 / margin) * myCost : 0;
    return (std::min(margin, 1.0) * theirCost + kept) / myCost;
}

int counterTo(const std::array<FighterStats, 4>& mine, const FighterStats& foe, int foeType) {
    int best = 1;
    double bestValue = -1;
    for (int type = 1; type <= battle::kUnitTypes; ++type) {
        double value = tradeValue(mine[static_cast<size_t>(type - 1)], type, foe, foeType);
        if (value > bestValue) {
            best = type;
            bestValue = value;
        }
    }
    return best;
}

// The unit with the longer reach hits the other while it closes the gap.
double duelMargin(const FighterStats& mine, const FighterStats& theirs) {
    double iKillIn = theirs.health / std::max(mine.damagePerSecond, 1e-6);
    double theyKillIn = mine.health / std::max(theirs.damagePerSecond, 1e-6);
    double myHeadStart = std::max(0.0, mine.reach - theirs.reach) / std::max(theirs.speed, 0.1);
    double theirHeadStart = std::max(0.0, theirs.reach - mine.reach) / std::max(mine.speed, 0.1);
    return (theyKillIn + myHeadStart) / (iKillIn + theirHeadStart);
}

std::unique_ptr<FightTactic> dearestFirst() { return std::make_unique<DearestFirst>(); }
std::unique_ptr<FightTactic> counterTactic() { return std::make_unique<Counter>(); }

}  // namespace dw::app

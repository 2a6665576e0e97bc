/*
 * Plays the computer opponent in a battle. The start fixes the army's level, health and damage
 * from the player's progress, then launches two real-time sequences, one earning a point of energy
 * each second and one making a buying decision every two seconds. A decision weighs the units on
 * the field, picks a counter or a random type, and hands it to SpawnArmy, which checks the price,
 * spawns, applies the prepared figures and pays.
 */
#include "battle/SpawnEnemyBattle.h"

#include <cmath>
#include <string>

#include "core/TableAssets.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/character/Unit.h"
#include "platform/character/UnitSpawner.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
constexpr std::int32_t kTopLevel = 1000;  ///< the army tables' last level

/// The army type a unit on the field is named after; 0: none.
int typeOf(const engine::Object& unit) {
    for (int type = 1; type <= battle::kUnitTypes; ++type)
        if (unit.name() == battle::kUnitNames[static_cast<size_t>(type - 1)]) return type;
    return 0;
}

// A unit without a health component counts as in play while its object is active and not
// destroyed.
bool inPlay(const character::Unit& unit) {
    const character::Health* health = unit.object().getComponent<character::Health>();
    return unit.object().activeInHierarchy() && !unit.object().isDestroyed() && (!health || !health->isDead());
}

std::int32_t scaled(std::int32_t value, std::int32_t percent) {
    // Rounds to the nearest whole number, so 15 at 90 percent is 13.5 and becomes 14. The floor of
    // 1 matters because strengthen reads 0 as no figure available.
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(static_cast<double>(value) * percent / 100.0)));
}
}  // namespace

void SpawnEnemyBattle::start() {
    energyEnemy = kStartEnergy;
    // Must come before Ai, whose first decision is made without waiting and may need the health
    // and damage figures.
    FollowPlayer();
    startSequence(AddEnergy());
    startSequence(Ai());
}

void SpawnEnemyBattle::FollowPlayer() {
    const GameState& state = gameState(engine());
    const battle::OpponentStrength& s = strength;
    // With the default strength, army levels 4, 4, 6 and 6 average 5, and 25 difficulty points
    // make 2 bands worth 0.5 each, giving a centre of 6. The spread of 1 then yields level 5, 6 or
    // 7.
    double centre = s.levelPerArmyLevel * battle::meanArmyLevel(state.UpgradeArmy) + s.levelOffset +
                    s.levelPerBand * battle::difficultyBand(state.LevelManager, s.difficultyPerBand);
    std::int32_t spread = std::max(s.levelSpread, 0);
    level = std::clamp(static_cast<std::int32_t>(std::lround(centre)) + engine().random().range(-spread, spread + 1), 1, kTopLevel);
    content::TableLibrary* library = engine().services().tables;
    for (int type = 1; type <= battle::kUnitTypes; ++type) {
        auto i = static_cast<size_t>(type - 1);
        // Zero tells strengthen to keep the spawned unit's own values. It stays when there is no
        // library or when either table is missing, so health and damage are replaced together or
        // not at all.
        health[i] = damage[i] = 0;
        if (!library) continue;
        const content::LevelTables& tables = library->tables(content::armyTables(type));
        if (!tables.has("armyHp") || !tables.has("armyDamage")) continue;
        health[i] = scaled(tables.valueInt("armyHp", level), s.healthPercent);
        damage[i] = scaled(tables.valueInt("armyDamage", level), s.damagePercent);
    }
}

engine::Sequence SpawnEnemyBattle::AddEnergy() {
    for (;;) {
        co_await engine::waitRealSeconds(1);
        energyEnemy += 1;
    }
}

engine::Sequence SpawnEnemyBattle::Ai() {
    for (;;) {
        AiSpawn();
        co_await engine::waitRealSeconds(2);
    }
}

// Energy on the field by type, the player's against what already meets it: each of the
// opponent's units meets the type it counters.
int SpawnEnemyBattle::unmetPlayerType() const {
    // Holds the energy cost of the player's units by type, less the cost of opponent units that
    // counter that type. If the player has 30 in one type and its counters on the field cost 20,
    // 10 remains unmet; a negative entry means more than enough has been sent.
    std::array<std::int32_t, battle::kUnitTypes> unmet{};
    for (character::Unit* unit : scene().componentsOfType<character::Unit>()) {
        int type = typeOf(unit->object());
        // Units with a name outside the army types have no price to count, and fallen ones no
        // longer need an answer.
        if (!type || !inPlay(*unit)) continue;
        std::int32_t cost = battle::costOf(battle::kBattleCosts, type);
        if (unit->object().layer() == character::kArmyLayer) unmet[static_cast<size_t>(type - 1)] += cost;
        else if (unit->object().layer() == character::kEnemyLayer)
            for (int answered = 1; answered <= battle::kUnitTypes; ++answered)
                if (counters[static_cast<size_t>(answered - 1)] == type) unmet[static_cast<size_t>(answered - 1)] -= cost;
    }
    int most = 0;
    // Only positive entries compete, and the strict comparison gives a tie to the lower type. The
    // result is 0 when nothing is unmet.
    for (int type = 1; type <= battle::kUnitTypes; ++type)
        if (unmet[static_cast<size_t>(type - 1)] > 0 && (!most || unmet[static_cast<size_t>(type - 1)] > unmet[static_cast<size_t>(most - 1)]))
            most = type;
    return most;
}

void SpawnEnemyBattle::AiSpawn() {
    int unmet = unmetPlayerType();
    // Zero stands for no counter, and sends the decision on to a random purchase.
    int counter = unmet ? counters[static_cast<size_t>(unmet - 1)] : 0;
    // The draw runs from 0 to 99, so 70 percent accepts 0 to 69. It is repeated at each decision,
    // so energy being saved for a counter may still go to a random unit when a later draw fails.
    if (counter && engine().random().range(0, 100) < strength.answerPercent) {
        // The answer waits for its price: the energy is saved until it covers it.
        if (energyEnemy < battle::costOf(battle::kBattleCosts, counter)) return;
        lastAnswered = unmet;
        lastCounter = counter;
        SpawnArmy(counter);
        return;
    }
    // If the chosen type is too expensive, SpawnArmy does nothing and the next decision draws
    // afresh.
    SpawnArmy(engine().random().range(1, battle::kUnitTypes + 1));
}

void SpawnEnemyBattle::SpawnArmy(int type) {
    std::int32_t cost = battle::costOf(battle::kBattleCosts, type);
    if (energyEnemy < cost) return;
    // The order must follow the type numbers, as the type less one is the index; callers pass
    // types from 1 upwards.
    character::UnitSpawner* spawners[] = {army1, army2, army3, army4};
    if (character::UnitSpawner* spawner = spawners[type - 1])
        if (engine::Object* unit = spawner->Spawn()) strengthen(*unit, type);
    energyEnemy -= cost;
}

void SpawnEnemyBattle::strengthen(engine::Object& unit, int type) const {
    auto i = static_cast<size_t>(type - 1);
    if (health[i] > 0)
        if (auto* hitPoints = unit.getComponent<character::Health>()) hitPoints->SetHealth(health[i]);
    if (damage[i] <= 0) return;
    if (auto* touch = unit.getComponent<character::DamageOnTouch>()) touch->damageCaused = damage[i];
    // Shot damage is set only on a unit that has a projectile template; contact damage above is
    // set wherever the component exists, so one unit can receive both.
    if (auto* brain = unit.getComponent<character::Unit>(); brain && !brain->projectileTemplate.empty()) brain->shotDamage = damage[i];
}

void SpawnEnemyBattle::reflect(engine::Reflection& r) {
    r.field("energyEnemy", &energyEnemy);
    r.field("level", &level);
    r.field("healthPercent", &strength.healthPercent);
    r.field("damagePercent", &strength.damagePercent);
    r.field("answerPercent", &strength.answerPercent);
    r.field("lastAnswered", &lastAnswered);
    r.field("lastCounter", &lastCounter);
    for (int type = 1; type <= battle::kUnitTypes; ++type) {
        r.field("health" + std::to_string(type), &health[static_cast<size_t>(type - 1)]);
        r.field("damage" + std::to_string(type), &damage[static_cast<size_t>(type - 1)]);
    }
    r.operation("AiSpawn", [this] { AiSpawn(); });
    r.operation("FollowPlayer", [this] { FollowPlayer(); });
    // The type is captured by value because the operation runs after the loop variable is gone.
    for (int type = 1; type <= battle::kUnitTypes; ++type)
        r.operation("SpawnArmy" + std::to_string(type), [this, type] { SpawnArmy(type); });
}

}  // namespace dw

/*
 * Registers the named templates from which fights create their units and shots.
 * registerBattleTemplates runs registerSide for three sides, the two player sides sharing the same
 * data, and then adds one shot per raid weapon. A unit and its shot are tied together only by the
 * name from shotTemplate, which buildUnit stores and registerSide registers. Player units and
 * shots get level components carrying their army type, while the opponent's take health and damage
 * straight from UnitKind.
 */
#include "scenes/BattleTemplates.h"

#include "battle/DestroyArmy.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/HealthBar.h"
#include "platform/character/Projectile.h"
#include "platform/character/Unit.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Widgets.h"
#include "scenes/RaidDice.h"
#include "upgrades/ArmyBulletLevel.h"
#include "upgrades/ArmyHealthLevel.h"

namespace dw::scenes {

namespace {
// Indexed by army type minus 1. The same texts name the unit objects, end the unit template names
// and fill bonusAgainst, so the three stay in step only while they all come from here.
constexpr const char* kTypeNames[] = {"Tiger", "Serenity", "Falcon", "Prometheus"};
constexpr engine::Color kPlayerBar{80, 210, 110, 255};
constexpr engine::Color kOpponentBar{230, 70, 70, 255};

// The prefixes must differ, because the same type is registered once per side: "ArmyTiger",
// "RaidArmyTiger" and "FoeTiger".
const char* sideName(FightSide side) {
    switch (side) {
        case FightSide::Player: return "Army";
        case FightSide::RaidPlayer: return "RaidArmy";
        case FightSide::Opponent: return "Foe";
    }
    return "";
}

bool isPlayer(FightSide side) { return side != FightSide::Opponent; }

/// A unit's hits, or its shots', are `bonusFactor` times as hard on the type it counters.
void counterBonus(character::DamageOnTouch& damage, const UnitKind& kind) {
    // Keeps the index below inside the name table; 0, meaning no bonus, leaves the component as it
    // was. A value of 3 picks "Falcon".
    if (kind.bonusAgainst < 1 || kind.bonusAgainst > 4) return;
    damage.bonusAgainst = kTypeNames[kind.bonusAgainst - 1];
    damage.bonusFactor = kind.bonusFactor;
}

std::string shotTemplate(FightSide side, int type) { return std::string(sideName(side)) + "Shot" + std::to_string(type); }

// Sets everything but the damage, which each caller fills in on the returned shot. The circle's
// radius is half the size, so it matches the width of the picture.
engine::Object& buildShot(engine::Scene& scene, engine::Object* parent, const std::string& name, int targetLayer,
                          float size, std::string picture) {
    engine::Object& shot = scene.createObject(name, parent);
    shot.setLayer(kFightProjectileLayer);
    engine::Collider::circle(shot, size / 2, true);
    auto& sprite = shot.addComponent<engine::SpriteRenderer>();
    sprite.picture = std::move(picture);
    sprite.size = {size, size};
    sprite.order = 4;
    shot.addComponent<character::Projectile>();
    auto& damage = shot.addComponent<character::DamageOnTouch>();
    damage.targetLayer = targetLayer;
    return shot;
}

engine::Object& buildUnitShot(engine::Scene& scene, engine::Object* parent, FightSide side, int type, const UnitKind& kind) {
    int target = isPlayer(side) ? kOpponentSideLayer : kPlayerSideLayer;
    float size = type == 4 ? 0.34f : 0.22f;  // Prometheus throws heavy shells
    engine::Object& shot = buildShot(scene, parent, shotTemplate(side, type), target, size, isPlayer(side) ? "shotArmy" : "shotFoe");
    auto& damage = *shot.getComponent<character::DamageOnTouch>();
    counterBonus(damage, kind);
    // A player's shot carries its army type instead of a number, so kind.damage is not read for
    // it; only the opponent's shots use the authored damage.
    if (isPlayer(side)) shot.addComponent<ArmyBulletLevel>().armyId = type;
    else damage.damageCaused = kind.damage;
    return shot;
}

// The type must be 1 to 4, as it indexes the name table unchecked; registerSide's loop keeps to
// that.
engine::Object& buildUnit(engine::Scene& scene, engine::Object* parent, FightSide side, int type, const UnitKind& kind) {
    engine::Object& unit = scene.createObject(kTypeNames[type - 1], parent);
    bool player = isPlayer(side);
    unit.setLayer(player ? kPlayerSideLayer : kOpponentSideLayer);
    if (side == FightSide::RaidPlayer) unit.setTag(character::kArmyTag);
    // The body is a little smaller than the picture: a size of 0.8 gives a box 0.64 wide.
    engine::Collider::box(unit, {kind.size * 0.8f, kind.size * 0.8f});
    auto& sprite = unit.addComponent<engine::SpriteRenderer>();
    sprite.picture = kind.picture;
    sprite.size = {kind.size, kind.size};
    sprite.order = 2;
    auto& health = unit.addComponent<character::Health>();
    auto& bar = unit.addComponent<character::HealthBar>();
    bar.health = &health;
    bar.size = {kind.size, 0.1f};
    // Just over half the size, which puts the bar above the picture's top edge: for a size of 0.8,
    // 0.496 against 0.4.
    bar.offset = {0, kind.size * 0.62f};
    bar.fill = player ? kPlayerBar : kOpponentBar;
    auto& damage = unit.addComponent<character::DamageOnTouch>();
    // A unit has to strike again and again, unlike a shot, which leaves this setting at its
    // default.
    damage.onceOnly = false;
    damage.targetLayer = player ? kOpponentSideLayer : kPlayerSideLayer;
    counterBonus(damage, kind);
    if (player) {
        unit.addComponent<ArmyHealthLevel>().armyId = type;
        unit.addComponent<ArmyBulletLevel>().armyId = type;
    } else {
        health.SetHealth(kind.health);
        damage.damageCaused = kind.damage;
    }
    auto& brain = unit.addComponent<character::Unit>();
    brain.speed = kind.speed;
    // The player's base is at the bottom, so its units head up and the opponent's head down.
    brain.direction = {0, player ? 1.0f : -1.0f};
    brain.sight = kind.sight;
    brain.reach = kind.reach;
    brain.attackInterval = kind.attackInterval;
    // Copied from the damage component so that a unit goes for the same layer it can hurt; the
    // damage layer must therefore be set before this.
    brain.targetLayer = damage.targetLayer;
    if (kind.ranged()) {
        // This name exists only because registerSide registers a shot under the same ranged()
        // test; the two conditions must change together.
        brain.projectileTemplate = shotTemplate(side, type);
        brain.projectileSpeed = kind.projectileSpeed;
    }
    if (side == FightSide::RaidPlayer) unit.addComponent<DestroyArmy>();
    return unit;
}

void registerSide(engine::Engine& engine, FightSide side, const std::array<UnitKind, 4>& kinds) {
    for (int type = 1; type <= 4; ++type) {
        const UnitKind& kind = kinds[static_cast<size_t>(type - 1)];
        // The kind is captured by value, because the engine runs this function long after the
        // caller's array may be gone.
        engine.registerTemplate(unitTemplate(side, type), [side, type, kind](engine::Scene& s, engine::Object* p) -> engine::Object& {
            return buildUnit(s, p, side, type, kind);
        });
        if (kind.ranged())
            engine.registerTemplate(shotTemplate(side, type), [side, type, kind](engine::Scene& s, engine::Object* p) -> engine::Object& {
                return buildUnitShot(s, p, side, type, kind);
            });
    }
}
}  // namespace

// The mask keeps any number inside the four names: 5 wraps round to "Tiger" and 0 to "Prometheus".
std::string unitTemplate(FightSide side, int type) { return std::string(sideName(side)) + kTypeNames[(type - 1) & 3]; }

// Weapons count from 0, unlike army types, which count from 1.
std::string raidShotTemplate(int weapon) { return "RaidShot" + std::to_string(weapon); }

void registerBattleTemplates(engine::Engine& engine, const BattleData& data) {
    registerSide(engine, FightSide::Player, data.player);
    registerSide(engine, FightSide::RaidPlayer, data.player);
    registerSide(engine, FightSide::Opponent, data.opponent);
    for (int weapon = 0; weapon < kRaidWeapons; ++weapon)
        engine.registerTemplate(raidShotTemplate(weapon), [weapon](engine::Scene& s, engine::Object* p) -> engine::Object& {
            engine::Object& shot = buildShot(s, p, raidShotTemplate(weapon), kPlayerSideLayer, 0.2f, "shotDie");
            // Looked up in the scene whenever a shot is built, not at registration, so the damage
            // follows what the scene holds at that moment.
            shot.getComponent<character::DamageOnTouch>()->damageCaused = raidDieAt(s, weapon).damage;
            return shot;
        });
}

}  // namespace dw::scenes

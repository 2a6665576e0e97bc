/*
 * Turns a weapon number into a die for the opponent's side of a raid. The stats come from the
 * level tables through a store kept with the scene, so a number's row is read at the first request
 * and reused after that. The builder takes those stats and assembles an inactive object with
 * collider, picture, health and bar, plus a child object that carries the gun.
 */
#include "scenes/RaidDice.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "battle/DestroyDice.h"
#include "core/DieLevels.h"
#include "core/TableAssets.h"
#include "platform/character/Health.h"
#include "platform/character/HealthBar.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Widgets.h"
#include "scenes/BattleTemplates.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {
constexpr std::string_view kTables = content::raidDiceTables;
constexpr float kDieSize = 1.15f;
constexpr float kShotSpeed = 8;

/// Each weapon's die, read from the tables once per scene: every slot of a raid's base
/// carries a die of every weapon, and each shot made asks for its damage.
struct SceneRaidDice {
    std::array<std::optional<RaidDie>, kRaidWeapons> byWeapon;
};

// Table levels count from 1 and weapons from 0, so weapon 0 reads level 1 and weapon 39 reads
// level 40. Without a table library the struct's defaults come back: one health, one shot a
// second, range 5.
RaidDie readRaidDie(const engine::Scene& scene, int weapon) {
    RaidDie die;
    content::TableLibrary* library = scene.engine().services().tables;
    if (!library) return die;
    const content::LevelTables& tables = library->tables(kTables);
    int level = std::clamp(weapon, 0, kRaidWeapons - 1) + 1;
    die.dieLevel = std::clamp(tables.valueInt("dieLevel", level), 0, kTopDieLevel);
    die.health = std::max(tables.valueInt("health", level), 1);
    die.damage = std::max(tables.valueInt("damage", level), 0);
    // The rate is held to at least 1 before dividing, which rules out a division by zero: 120
    // shots a minute give 0.5 s, and 0 gives 60 s.
    die.interval = 60.0f / static_cast<float>(std::max(tables.value("shotsPerMinute", level), 1.0));
    die.range = static_cast<float>(tables.value("range", level));
    return die;
}
}  // namespace

RaidDie raidDieAt(const engine::Scene& scene, int weapon) {
    // A number out of range shares the nearest entry, so 45 uses that of 39. readRaidDie clamps
    // the same way, so the kept stats fit whichever number asked first.
    std::optional<RaidDie>& known = scene.kept<SceneRaidDice>().byWeapon[static_cast<std::size_t>(std::clamp(weapon, 0, kRaidWeapons - 1))];
    if (!known) known = readRaidDie(scene, weapon);
    return *known;
}

engine::Object& buildRaidDie(engine::Scene& scene, engine::Object* parent, int weapon, engine::Vec2 at, float wallY) {
    static const auto dieNames = numberedNames<kRaidWeapons>("Die");
    static const auto pictures = numberedNames<kDieLevels>("die");
    RaidDie stats = raidDieAt(scene, weapon);
    const bool named = weapon >= 0 && weapon < kRaidWeapons;
    engine::Object& die = scene.createObject(named ? dieNames[static_cast<std::size_t>(weapon)] : "Die" + std::to_string(weapon), parent);
    die.setActive(false);
    die.setLayer(kOpponentSideLayer);
    die.transform().localPosition = {at.x, at.y, 0};
    engine::Collider::box(die, {kDieSize, kDieSize});
    auto& sprite = die.addComponent<engine::SpriteRenderer>();
    sprite.picture = pictures[static_cast<std::size_t>(stats.dieLevel)];  // the tables' level is kept to the dice there are
    sprite.size = {kDieSize, kDieSize};
    sprite.order = 1;
    die.addComponent<character::Health>().SetHealth(stats.health);
    auto& bar = die.addComponent<character::HealthBar>();
    bar.size = {kDieSize, 0.12f};
    bar.offset = {0, kDieSize * 0.62f};
    bar.fill = {230, 70, 70, 255};
    die.addComponent<DestroyDice>();
    engine::Object& weaponObject = scene.createObject("Weapon", &die);
    auto& gun = weaponObject.addComponent<character::ProjectileWeapon>();
    gun.timeBetweenShots = stats.interval;
    gun.range = stats.range;
    gun.projectileSpeed = kShotSpeed;
    // The gun gets no damage here: stats.damage stays unused in this builder, and the shot's
    // template is chosen by weapon number instead.
    gun.projectileTemplate = raidShotTemplate(weapon);
    gun.targetLayer = kPlayerSideLayer;
    gun.wallY = wallY;
    return die;
}

}  // namespace dw::scenes

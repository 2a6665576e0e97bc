/*
 * Builds the wall defence's enemy, boss, shots and die weapons, and registers all but the weapons
 * as templates. The enemy kinds are loaded once, at registration, and held by the template
 * functions, while the turret numbers are read per scene when first needed. A weapon and its shot
 * are built apart and meet by name: the weapon stores the name under which the shot's template of
 * the same level is registered. Range and speed go on the weapon and base damage on the shot, both
 * out of the scene's one turret cache.
 */
#include "scenes/CampaignTemplates.h"

#include <algorithm>
#include <array>
#include <optional>

#include "board/DiePictures.h"
#include "board/Turrets.h"
#include "campaign/DestroyOnDeath.h"
#include "campaign/EnemyKinds.h"
#include "campaign/EnemyLevel.h"
#include "campaign/MovementEnemy.h"
#include "core/DieLevels.h"
#include "core/TableAssets.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "platform/character/HealthBar.h"
#include "platform/character/Layers.h"
#include "platform/character/Projectile.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Widgets.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "upgrades/BulletLevel.h"
#include "upgrades/WeaponLevel.h"

namespace dw::scenes {

namespace {
/// The turret of each die level, read from the tables once per scene: every die made
/// carries a weapon for each level, and the board is made anew at every load.
struct SceneTurrets {
    // An empty entry means that level has not been read yet, so a scene pays only for the levels
    // it asks for.
    std::array<std::optional<TurretStats>, kDieLevels> byLevel;

    TurretStats at(const engine::Scene& scene, int dieLevel) {
        // The clamp keeps the index inside the array: a level of -1 uses entry 0.
        std::optional<TurretStats>& known = byLevel[static_cast<size_t>(std::clamp(dieLevel, 0, kTopDieLevel))];
        if (!known) known = turretAt(scene.engine(), dieLevel);
        return *known;
    }
};

// Goes through the same kept cache as addDieWeapons, so a shot's damage and its weapon's range
// come from one reading of the level.
TurretStats turretIn(engine::Scene& scene, int dieLevel) { return scene.kept<SceneTurrets>().at(scene, dieLevel); }

// The WeaponLevel points at the gun on the same object, so the gun must be added first. No damage
// is set here; the shot gets it in buildProjectile.
void equipWeapon(engine::Object& weapon, int dieLevel, const TurretStats& stats) {
    auto& gun = weapon.addComponent<character::ProjectileWeapon>();
    gun.range = stats.range;
    gun.projectileSpeed = stats.projectileSpeed;
    gun.projectileTemplate = projectileTemplate(dieLevel);
    gun.targetLayer = character::kEnemyLayer;
    gun.wallY = kWallY;
    weapon.addComponent<WeaponLevel>().projectileWeapon = &gun;
}

// Enemy and boss differ only in `name` and `kind`. The components refer to each other by plain
// pointers within the one object, which is why Health and the tables are added before the parts
// that point to them.
engine::Object& buildEnemy(engine::Scene& scene, engine::Object* parent, const char* name, const EnemyKind& kind) {
    engine::Object& enemy = scene.createObject(name, parent);
    enemy.setTag(character::kEnemyTag);
    enemy.setLayer(character::kEnemyLayer);
    enemy.transform().localScale = {kind.scale, kind.scale, 1};
    // The same 0.8 square as the sprite below, so the area that is hit matches the picture; change
    // the two together.
    engine::Collider::box(enemy, {0.8f, 0.8f});
    auto& sprite = enemy.addComponent<engine::SpriteRenderer>();
    sprite.picture = kind.picture;
    sprite.size = {0.8f, 0.8f};
    sprite.order = 2;
    auto& health = enemy.addComponent<character::Health>();
    auto& tables = enemy.addComponent<content::XPComponent>();
    tables.asset = kind.tables;
    auto& death = enemy.addComponent<DestroyOnDeath>();
    death.time = kind.removalDelay;
    death.boss = kind.boss;
    death.health = &health;
    auto& level = enemy.addComponent<EnemyLevel>();
    level.healthComponent = &health;
    level.XPComponent = &tables;
    level.destroyOnDeath = &death;
    level.giveWayPerDefeat = kind.giveWayPerDefeat;
    level.mostGiveWay = kind.mostGiveWay;
    auto& walk = enemy.addComponent<MovementEnemy>();
    walk.direction = {0, -1};
    walk.speed = kind.speed;
    auto& bar = enemy.addComponent<character::HealthBar>();
    bar.health = &health;
    bar.shown = !kind.boss;  // a boss's health is on the bar across the top of the field
    return enemy;
}

engine::Object& buildProjectile(engine::Scene& scene, engine::Object* parent, int dieLevel) {
    engine::Object& shot = scene.createObject(projectileTemplate(dieLevel), parent);
    shot.setLayer(character::kProjectileLayer);
    engine::Collider::circle(shot, 0.12f, true);
    auto& sprite = shot.addComponent<engine::SpriteRenderer>();
    // In its die's colour, and larger the stronger the die.
    sprite.picture = "shot:" + DiePictures::of(scene.engine()).GetItemVisualById(dieLevel);
    // Level 0 gives 0.2, level 4 gives 0.3 and level 11 gives 0.475. The collider's radius stays
    // 0.12 at each level, so a stronger shot looks bigger without touching more.
    float side = 0.2f + 0.025f * static_cast<float>(dieLevel);
    sprite.size = {side, side};
    sprite.order = 3;
    shot.addComponent<character::Projectile>();
    auto& damage = shot.addComponent<character::DamageOnTouch>();
    damage.targetLayer = character::kEnemyLayer;
    auto& level = shot.addComponent<BulletLevel>();
    level.damageOnTouch = &damage;
    level.damage1Level = turretIn(scene, dieLevel).baseDamage;
    return shot;
}
}  // namespace

// The names are built on the first call and kept for the whole run, so the returned reference
// stays valid. Levels out of range get the nearest name.
const std::string& projectileTemplate(int dieLevel) {
    static const auto names = numberedNames<kDieLevels>("Bullet");
    return names[static_cast<size_t>(std::clamp(dieLevel, 0, kTopDieLevel))];
}

void addDieWeapons(engine::Object& die, std::vector<engine::Object*>& weapons) {
    static const auto names = numberedNames<kDieLevels>("Weapon");
    engine::Scene& scene = die.scene();
    SceneTurrets& turrets = scene.kept<SceneTurrets>();
    // The weapons are appended, so a level equals its index in `weapons` only if the list came in
    // empty.
    weapons.reserve(weapons.size() + kDieLevels);
    for (int level = 0; level < kDieLevels; ++level) {
        engine::Object& weapon = scene.createObject(names[static_cast<size_t>(level)], &die);
        weapon.setActive(false);
        equipWeapon(weapon, level, turrets.at(scene, level));
        weapons.push_back(&weapon);
    }
}

void registerCampaignTemplates(engine::Engine& engine) {
    const EnemyKinds kinds = EnemyKinds::loadFor(engine.services().tables);
    engine.registerTemplate(kEnemyTemplate, [kinds](engine::Scene& s, engine::Object* p) -> engine::Object& {
        return buildEnemy(s, p, kEnemyTemplate, kinds.enemy);
    });
    engine.registerTemplate(kBossTemplate, [kinds](engine::Scene& s, engine::Object* p) -> engine::Object& {
        return buildEnemy(s, p, kBossTemplate, kinds.boss);
    });
    // `level` is captured by value because the template function runs long after this loop has
    // ended.
    for (int level = 0; level < kDieLevels; ++level)
        engine.registerTemplate(projectileTemplate(level), [level](engine::Scene& s, engine::Object* p) -> engine::Object& {
            return buildProjectile(s, p, level);
        });
}

}  // namespace dw::scenes

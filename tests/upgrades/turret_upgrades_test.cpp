// The tower's upgrades reach the turrets: the bullets and the shot interval of a die's
// weapon, and the damage of its projectiles. Values are copied when a weapon or a
// projectile is enabled, so what counts is what the tower published at that moment.
#include "UpgradeTesting.h"
#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "core/SaveKeys.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/engine/Scene.h"
#include "upgrades/BulletLevel.h"
#include "upgrades/UpgradeTower.h"

namespace dw::test {
namespace {

/// The weapon a die on `cell` fires with (the weapon of the die's level).
character::ProjectileWeapon* weaponOn(Harness& h, int cell) {
    Slot* slot = h.component<GameController>().GetSlotById(cell);
    if (!slot || !slot->currentItem) return nullptr;
    Item& die = *slot->currentItem;
    engine::Object* weapon = die.weapons.at(static_cast<size_t>(die.id));
    return weapon && weapon->activeSelf() ? weapon->getComponent<character::ProjectileWeapon>() : nullptr;
}

int firstDieCell(Harness& h, int notThisOne = -1) {
    for (int cell = 0; cell < 15; ++cell)
        if (cell != notThisOne && h.read("slot:" + std::to_string(cell)) != "empty") return cell;
    return -1;
}

TEST(Turrets, ASavedDieFiresWithTheUpgradedBulletsAndIntervalFromTheFirstFrame) {
    Harness h;
    content::XPComponent* bullets = h.component<UpgradeTower>().XPComponentBullet;
    ASSERT_GT(bullets->GetInt("bullet", 5), bullets->GetInt("bullet", 1));  // level 5 fires more than level 1
    h.store().setInt("bulletLevel", 5);
    h.store().setInt("attackSpeedLevel", 40);
    keys::SaveItemSlot.write(h.store(), 3, 2);
    h.restart();  // the class-wide values start again from 0: the tower must publish before the board restores

    character::ProjectileWeapon* weapon = weaponOn(h, 3);
    ASSERT_NE(weapon, nullptr);
    auto& tower = h.component<UpgradeTower>();
    EXPECT_EQ(tower.bulletLevel, 5);
    EXPECT_EQ(weapon->projectilesPerShot, h.state().UpgradeTower.bullet);
    EXPECT_EQ(weapon->projectilesPerShot, tower.XPComponentBullet->GetInt("bullet", 5));
    EXPECT_EQ(weapon->spread.z, static_cast<float>(weapon->projectilesPerShot));
    EXPECT_FLOAT_EQ(weapon->timeBetweenShots, h.state().UpgradeTower.attackSpeedPercent);
    EXPECT_LT(weapon->timeBetweenShots, 1.0f);
}

TEST(Turrets, ADieBoughtAfterABulletsUpgradeFiresTheNewCountWhileOlderDiceKeepTheirs) {
    Harness h;
    useTables(h.component<UpgradeTower>().XPComponentBullet,
              {{"bullet", {1, 4}}, {"nextLevelBulletCard", {2, 3}}, {"nextLevelBulletGem", {5, 8}}});
    h.run("call UpgradeTower.BulletRefresh\ncall GameController.PlaceRandomItem");
    int older = firstDieCell(h);
    ASSERT_NE(weaponOn(h, older), nullptr);
    EXPECT_EQ(weaponOn(h, older)->projectilesPerShot, 1);

    h.run("set UpgradeTower.currentBulletCard 2\nset ResourcesController.gem 5\ncall UpgradeTower.BulletUpgrade");
    h.run("expect UpgradeTower.bullet 4\ncall GameController.PlaceRandomItem");
    int newer = firstDieCell(h, older);
    ASSERT_NE(weaponOn(h, newer), nullptr);
    EXPECT_EQ(weaponOn(h, newer)->projectilesPerShot, 4);
    EXPECT_EQ(weaponOn(h, newer)->spread.z, 4.0f);
    EXPECT_EQ(weaponOn(h, older)->projectilesPerShot, 1);

    // The older die takes the new count the next time its weapon is enabled.
    engine::Object& weapon = weaponOn(h, older)->object();
    weapon.setActive(false);
    weapon.setActive(true);
    EXPECT_EQ(weapon.getComponent<character::ProjectileWeapon>()->projectilesPerShot, 4);
}

TEST(Turrets, AProjectileFiredAfterADamageUpgradeDealsTheRaisedDamage) {
    Harness h;
    useTables(h.component<UpgradeTower>().XPComponentDamage,
              {{"damage", {0, 3}}, {"nextLevelDamageCard", {1}}, {"nextLevelDamageGem", {1}}});
    h.run("call UpgradeTower.DamageRefresh");
    auto& pool = character::ObjectPool::of(h.scene());
    auto fire = [&] {
        engine::Object* shot = pool.take("Bullet0", {0, 0, 0});
        EXPECT_NE(shot, nullptr);
        // Projectiles of the test have a base damage of 10.
        shot->setActive(false);
        shot->getComponent<BulletLevel>()->damage1Level = 10;
        shot->setActive(true);
        return shot->getComponent<character::DamageOnTouch>()->damageCaused;
    };
    EXPECT_EQ(fire(), 10);  // +0 %: the base damage itself
    h.run("set UpgradeTower.currentDamageCard 1\nset ResourcesController.gem 1\ncall UpgradeTower.DamageUpgrade");
    h.run("expect UpgradeTower.damagePercent 1.15\nexpect UpgradeTower.damageText +15%");
    EXPECT_EQ(fire(), 11);  // 11.5 truncated
}

}  // namespace
}  // namespace dw::test

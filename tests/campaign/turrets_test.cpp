// Dice as turrets: each die level's weapon takes the tower's bullet count, spread and shot
// interval when it is enabled, and its projectiles the tower's damage when they are fired.
#include "board/Turrets.h"
#include "CampaignPlay.h"
#include "campaign/MovementEnemy.h"
#include "core/DieLevels.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/content/XPComponent.h"
#include "scenes/CampaignTemplates.h"
#include "upgrades/BulletLevel.h"
#include "upgrades/UpgradeTower.h"

namespace dw::test {
namespace {

/// An enemy standing still at (x, y), so the test is not ended by the wall.
engine::Object& enemyAt(Harness& h, float x, float y) {
    engine::Object* enemy = spawner(h).SpawnEnemy(false);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a reference.
    EXPECT_NE(enemy, nullptr);
    enemy->setPosition({x, y, 0});
    // Set on this one enemy after it has come on, so others keep the speed of their kind.
    enemy->getComponent<MovementEnemy>()->speed = 0;
    return *enemy;
}

TEST(Turrets, ADieBoughtAfterABulletUpgradeFiresTheNewCountWhileOlderDiceKeepTheirs) {
    Harness h;
    quietField(h);
    firstTowerLevels(h, 1);
    Item& older = placeDie(h, 1, 2);
    firstTowerLevels(h, 3);
    Item& newer = placeDie(h, 3, 2);
    // Both dice are of the same level; only the tower's bullet count at the moment each was placed
    // tells them apart.
    EXPECT_EQ(weaponOf(older).projectilesPerShot, 1);
    EXPECT_EQ(weaponOf(newer).projectilesPerShot, 3);
    EXPECT_EQ(weaponOf(newer).spread.z, 3.0f);
    EXPECT_EQ(weaponOf(newer).spread.x, 0.0f);
    EXPECT_EQ(weaponOf(newer).spread.y, 0.0f);

    // Health this high outlasts the test, so the weapons have a target for the whole wait.
    enemyAt(h, 0, 2).getComponent<character::Health>()->SetHealth(1 << 30);
    h.wait(3);
    EXPECT_GT(weaponOf(newer).shotsFired(), 0);
    // Shots and projectiles are counted apart: one shot of the newer die sends three projectiles,
    // one of the older die a single one.
    EXPECT_EQ(weaponOf(newer).projectilesFired(), 3 * weaponOf(newer).shotsFired());
    EXPECT_EQ(weaponOf(older).projectilesFired(), weaponOf(older).shotsFired());

    // Enabled again, the older die's weapon takes the new count.
    engine::Object& weapon = weaponOf(older).object();
    // Switching the object off and on runs the weapon's enabling again, which is the moment it
    // reads the tower's values.
    weapon.setActive(false);
    weapon.setActive(true);
    EXPECT_EQ(weaponOf(older).projectilesPerShot, 3);
}

TEST(Turrets, TheShotIntervalIsTheTowerAttackSpeed) {
    Harness h;
    quietField(h);
    firstTowerLevels(h, 1, "0.5");
    Item& die = placeDie(h, 2, 0);
    EXPECT_EQ(weaponOf(die).timeBetweenShots, 0.5f);
    enemyAt(h, 0, 2).getComponent<character::Health>()->SetHealth(1 << 30);
    // One physics step lets the first shot go, so the count starts from a shot and not from the
    // wait before it.
    h.wait(0.02);
    int first = weaponOf(die).shotsFired();
    h.wait(2);
    // Two seconds at an interval of 0.5 s hold four further shots.
    EXPECT_EQ(weaponOf(die).shotsFired() - first, 4);
}

// Bought on the tower screen, a faster attack speed shortens the real time between the
// shots of a die placed afterwards.
TEST(Turrets, AnAttackSpeedUpgradeShortensTheTimeBetweenShots) {
    Harness h;
    quietField(h);
    auto& tower = h.component<UpgradeTower>();
    // Small tables made for the test: level 1 gives 0 and level 2 gives 50, and the upgrade costs
    // one card and one gem, so the outcome does not hang on the shipped numbers.
    tower.XPComponentAttackSpeed->useTables(content::LevelTables::fromTables(
        {{"attackSpeed", {0, 50}}, {"nextLevelSpeedCard", {1, 1}}, {"nextLevelSpeedGem", {1, 1}}}));
    // The tower works out its value again from the new tables here; the die placed below takes its
    // interval from that.
    h.run("call UpgradeTower.AttackSpeedRefresh\nexpect UpgradeTower.attackSpeedPercent 1");
    enemyAt(h, 0, 2).getComponent<character::Health>()->SetHealth(1 << 30);
    auto shotsInTwoSecondsAfterTheFirst = [&](Item& die) {
        h.wait(0.02);
        int first = weaponOf(die).shotsFired();
        h.wait(2);
        return weaponOf(die).shotsFired() - first;
    };
    // Two shots in two seconds mean an interval of 1 s; after the upgrade four shots mean 0.5 s.
    EXPECT_EQ(shotsInTwoSecondsAfterTheFirst(placeDie(h, 2, 0)), 2);

    // Exactly the price in the tables above, one card and one gem; the upgrade needs both.
    h.run("set UpgradeTower.currentSpeedCard 1\nset ResourcesController.gem 1\ncall UpgradeTower.AttackSpeedUpgrade");
    h.run("expect UpgradeTower.attackSpeedLevel 2");
    // A new die on another cell, because the one already placed keeps the interval it was enabled
    // with. Each die's own counter is read, so the older one firing on does not disturb the
    // result.
    EXPECT_EQ(shotsInTwoSecondsAfterTheFirst(placeDie(h, 3, 0)), 4);
}

TEST(Turrets, BeforeTheTowerValuesExistADieFiresNothingAndNeverRunsAway) {
    Harness h;
    quietField(h);
    // No bullets, no interval and no damage, as before the tower has worked out its values.
    firstTowerLevels(h, 0, "0", "0");
    Item& die = placeDie(h, 2, 4);
    enemyAt(h, 0, 2);
    h.wait(1);
    EXPECT_EQ(weaponOf(die).projectilesFired(), 0);
    // An interval of 0 must not loop without end inside a step. One second is 50 steps of 0.02 s,
    // and one more is allowed for the edge.
    EXPECT_LE(weaponOf(die).shotsFired(), 51);  // at most one shot a physics step
}

struct DamageCase {
    float percent;
    std::int32_t base;
    std::int32_t dealt;
};

class ProjectileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ProjectileDamage, IsTheTowerMultiplierTimesTheBaseDamageTruncated) {
    const DamageCase& c = GetParam();
    EXPECT_EQ(BulletLevel::damageOf(c.percent, c.base), c.dealt);
}

// The fraction is dropped, not rounded: 1.15 times 10 is 11.5 and deals 11, and 2.5 times 35025 is
// 87562.5 and deals 87562. The last case goes far beyond 32 bits and must stop at the largest
// int32 instead of wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(Turrets, ProjectileDamage,
                         ::testing::Values(DamageCase{1.0f, 10, 10}, DamageCase{1.05f, 10, 10}, DamageCase{1.15f, 10, 11},
                                           DamageCase{0.0f, 10, 0}, DamageCase{2.5f, 35025, 87562},
                                           DamageCase{250.0f, 1 << 30, 2147483647}));

TEST(Turrets, AProjectileFiredAfterADamageUpgradeDealsTheHigherDamage) {
    Harness h;
    quietField(h);
    firstTowerLevels(h, 1, "1", "1");
    Item& die = placeDie(h, 2, 1);
    engine::Object& target = enemyAt(h, 0, 1);
    target.getComponent<character::Health>()->SetHealth(1 << 30);
    const int base = turretAt(h.engine(), 1).baseDamage;
    h.wait(1.5);  // the first shot has landed
    // At a multiplier of 1 each hit deals exactly the base damage, so the total is a whole
    // multiple of it.
    EXPECT_EQ(number(h, "Health[" + target.name() + "].damageTaken") % base, 0);
    // The die is not placed again: unlike count and interval, damage is read when a projectile is
    // fired. The change falls between two shots, as a projectile still in flight would land with
    // the old damage and spoil the check below.
    h.run("set UpgradeTower.damagePercent 2");
    int before = number(h, "Health[" + target.name() + "].damageTaken");
    h.wait(3);
    int after = number(h, "Health[" + target.name() + "].damageTaken");
    // Needed beside the next check, which a difference of 0 would also pass.
    EXPECT_GT(after, before);
    EXPECT_EQ((after - before) % (2 * base), 0);
    EXPECT_GT(weaponOf(die).shotsFired(), 2);
}

TEST(Turrets, AHigherDieOutshootsTheTwoDiceMergedIntoIt) {
    Harness h;
    // Starts at 1 because each level is compared with the one below it. A merge gives up two dice
    // for one, so the higher die needs at least twice the damage and no shorter range to be worth
    // it.
    for (int level = 1; level < kDieLevels; ++level) {
        auto lower = turretAt(h.engine(), level - 1), higher = turretAt(h.engine(), level);
        EXPECT_GE(higher.baseDamage, 2 * lower.baseDamage) << "die level " << level;
        EXPECT_GE(higher.range, lower.range) << "die level " << level;
    }
}

TEST(Turrets, ProjectilesAreTakenFromThePoolAndComeBack) {
    Harness h;
    quietField(h);
    firstTowerLevels(h, 2, "0.25");
    for (int cell = 0; cell < 5; ++cell) placeDie(h, cell, 0);
    enemyAt(h, 0, 2).getComponent<character::Health>()->SetHealth(1 << 30);
    auto& pool = h.component<character::ObjectPool>();
    h.wait(3);
    // By now the pool holds as many projectiles as are in flight at once; from here on steady fire
    // must make no new ones.
    int made = pool.made(scenes::projectileTemplate(0));
    h.wait(3);
    EXPECT_EQ(pool.made(scenes::projectileTemplate(0)), made);
    // Five dice firing two bullets every 0.25 s send about 40 projectiles a second, some 240 in
    // the six seconds, so nearly all must be reused ones.
    EXPECT_GT(number(h, "ObjectPool.reused"), 10 * made);
}

TEST(Turrets, DieLevelsBeyondTheBoardsShootLikeTheNearestDie) {
    Harness h;
    auto same = [](TurretStats a, TurretStats b) {
        return a.range == b.range && a.projectileSpeed == b.projectileSpeed && a.baseDamage == b.baseDamage;
    };
    EXPECT_TRUE(same(turretAt(h.engine(), kTopDieLevel + 5), turretAt(h.engine(), kTopDieLevel)));
    EXPECT_TRUE(same(turretAt(h.engine(), -1), turretAt(h.engine(), 0)));
    // Keeps the two checks above meaningful: they would also pass if every level had the same
    // stats.
    EXPECT_FALSE(same(turretAt(h.engine(), kTopDieLevel), turretAt(h.engine(), 0)));
}

// Without its tables (a broken asset, reported when loaded) every die still defends the
// wall, as a level-0 die does.
TEST(Turrets, TablesThatCannotBeReadLeaveEveryDieALevelZeroTurret) {
    // Empty tables stand for an asset that could not be read.
    const content::LevelTables none;
    for (int level : {0, 5, kTopDieLevel}) {
        TurretStats stats = turretAt(none, level);
        EXPECT_EQ(stats.baseDamage, kFallbackTurret.baseDamage) << level;
        EXPECT_EQ(stats.range, kFallbackTurret.range) << level;
        // A projectile with no speed would never reach an enemy, whatever its damage.
        EXPECT_GT(stats.projectileSpeed, 0) << level;
    }
}

}  // namespace
}  // namespace dw::test

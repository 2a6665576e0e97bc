// Projectiles: they hurt the first character they touch on the target layer, and only
// that one, and go back to the pool; the pool re-uses them rather than making new ones.
#include "CharacterWorld.h"

namespace dw::character::test {
namespace {

using ProjectileTest = CharacterWorld;

TEST_F(ProjectileTest, HitsTheFirstEnemyOnTheTargetLayerOnly) {
    Health& bystander = target("Bystander", 0, 2.5f, 0);
    Health& first = target("First", 0, 4);
    Health& second = target("Second", 0, 5);
    turret(0, 0, 8, 100);
    play(1.5);
    EXPECT_EQ(bystander.damageTaken(), 0);
    EXPECT_EQ(first.damageTaken(), 7);
    EXPECT_EQ(second.damageTaken(), 0);
    EXPECT_EQ(pool().inPlay(kShot), 0);  // spent on its hit and back in the pool
}

TEST_F(ProjectileTest, TwoEnemiesTouchedInTheSameStepShareNothing) {
    Health& left = target("Left", -0.3f, 4);
    Health& right = target("Right", 0.3f, 4);
    turret(0, 0, 8, 100);
    play(1.5);
    EXPECT_EQ(left.damageTaken() + right.damageTaken(), 7);
}

TEST_F(ProjectileTest, AProjectileThatKillsTakesItsTargetOutOfPlay) {
    Health& walker = target("Walker", 0, 4, kEnemyLayer, 14);
    turret(0, 0, 8, 0.3f);
    play(2);
    EXPECT_FALSE(walker.object().activeSelf());
    EXPECT_TRUE(walker.leftPlayInGame());
}

TEST_F(ProjectileTest, AMissFliesItsDistanceAndReturnsToThePool) {
    Health& walker = target("Walker", 0, 4);
    ProjectileWeapon& gun = turret(0, 0, 6, 100);
    steps(1);
    ASSERT_EQ(pool().inPlay(kShot), 1);
    walker.object().setActive(false);  // gone before the projectile arrives
    play(1.5);
    EXPECT_EQ(pool().inPlay(kShot), 0);
    walker.object().setActive(true);
    gun.Fire(walker.object());
    EXPECT_EQ(pool().made(kShot), 1);  // the same projectile flies again
}

TEST_F(ProjectileTest, SteadyFireMakesNoNewObjects) {
    target("Walker", 0, 3, kEnemyLayer, 1 << 30);
    ProjectileWeapon& gun = turret(0, 0, 6, 0.05f, 2);
    play(2);
    int madeEarly = pool().made(kShot);
    int firedEarly = gun.projectilesFired();
    play(3);
    EXPECT_GT(gun.projectilesFired(), firedEarly);
    EXPECT_EQ(pool().made(kShot), madeEarly);
    EXPECT_LT(madeEarly, firedEarly);
}

TEST_F(ProjectileTest, AHeldObjectIsNotReusedBeforeItsTime) {
    engine::Object* shot = pool().take(kShot, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    shot->setActive(false);
    shot->getComponent<Pooled>()->holdFor(1);
    engine::Object* another = pool().take(kShot, {0, 0, 0});
    EXPECT_NE(another, shot);
    another->setActive(false);
    play(1);
    EXPECT_EQ(pool().take(kShot, {1, 2, 0}), shot);
    EXPECT_EQ(shot->position().x, 1);
    EXPECT_EQ(pool().made(kShot), 2);
}

TEST_F(ProjectileTest, AnUnknownTemplateGivesNothing) {
    EXPECT_EQ(pool().take("NoSuchThing", {0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace dw::character::test

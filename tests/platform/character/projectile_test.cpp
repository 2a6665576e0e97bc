// Projectiles: they hurt the first character they touch on the target layer, and only
// that one, and go back to the pool; the pool re-uses them rather than making new ones.
#include <string>
#include <vector>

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

TEST_F(ProjectileTest, APoolTallyTakenBeforeTheFirstShotCountsTheShotsInPlay) {
    const auto tally = pool().tallyOf(kShot);  // the template not taken yet
    EXPECT_EQ(*tally, 0);
    Health& walker = target("Walker", 0, 4);
    turret(0, 0, 6, 100);
    steps(1);
    EXPECT_EQ(*tally, 1);
    walker.object().setActive(false);  // the shot flies its distance and goes back
    play(1.5);
    EXPECT_EQ(*tally, 0);
    EXPECT_EQ(pool().made(kShot), 1);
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

TEST_F(ProjectileTest, TakesInTurnFromTwoTemplatesGiveEachItsOwn) {
    engine.registerTemplate("Spark", [](engine::Scene& s, engine::Object* parent) -> engine::Object& { return s.createObject("Spark", parent); });
    std::string name = kShot;  // one buffer, its words changed between takes
    const std::vector<std::string> takes{kShot, "Spark", "Spark", kShot, "Spark"};
    std::vector<std::string> made;
    for (const std::string& t : takes) {
        name = t;
        made.push_back(pool().take(name, {0, 0, 0})->name());
    }
    EXPECT_EQ(made, (std::vector<std::string>{"Shot1", "Spark1", "Spark2", "Shot2", "Spark3"}));
    EXPECT_EQ(pool().made(kShot), 2);
    EXPECT_EQ(pool().made("Spark"), 3);
}

TEST_F(ProjectileTest, AnUnknownTemplateGivesNothing) {
    EXPECT_EQ(pool().take("NoSuchThing", {0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace dw::character::test

namespace dw::character::test {
namespace {

// The pool counts its objects in play as they come and go, and takes the first free one
// again: hidden by hand, by a hidden holder, or destroyed, the count follows.
TEST_F(ProjectileTest, ThePoolCountsItsObjectsInPlayAndTakesTheFirstFreeOneAgain) {
    ObjectPool& shots = pool();
    auto takeStanding = [&] {
        engine::Object* shot = shots.take(kShot, {0, 0, 0});
        shot->getComponent<Projectile>()->Launch({0, 1}, 0, 100);  // it stays in play
        return shot;
    };
    std::vector<engine::Object*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(takeStanding());
    EXPECT_EQ(shots.inPlay(kShot), 4);
    taken[2]->setActive(false);
    taken[1]->setActive(false);
    EXPECT_EQ(shots.inPlay(kShot), 2);
    EXPECT_EQ(takeStanding(), taken[1]) << "the first free one by the order they were made";
    EXPECT_EQ(shots.inPlay(kShot), 3);
    shots.object().setActive(false);
    EXPECT_EQ(shots.inPlay(kShot), 0) << "a hidden holder puts them all out of play";
    shots.object().setActive(true);
    EXPECT_EQ(shots.inPlay(kShot), 3);
    scene().destroy(*taken[0]);
    steps(1);
    EXPECT_EQ(shots.inPlay(kShot), 2);
    EXPECT_EQ(takeStanding(), taken[2]);
    EXPECT_EQ(shots.made(kShot), 4);
}

// Among many objects the free ones are taken again in the order they were made, wherever
// they stand in the pool, before a new one is made.
TEST_F(ProjectileTest, AFullPoolTakesItsFreeObjectsInTheOrderTheyWereMade) {
    ObjectPool& shots = pool();
    std::vector<engine::Object*> taken;
    for (int i = 0; i < 130; ++i) {
        taken.push_back(shots.take(kShot, {0, 0, 0}));
        taken.back()->getComponent<Projectile>()->Launch({0, 1}, 0, 100);  // it stays in play
    }
    const std::vector<int> freed{129, 64, 3, 70, 63};
    for (int place : freed) taken[static_cast<size_t>(place)]->setActive(false);
    for (int place : {3, 63, 64, 70, 129}) EXPECT_EQ(shots.take(kShot, {0, 0, 0}), taken[static_cast<size_t>(place)]) << place;
    EXPECT_EQ(shots.made(kShot), 130);
    shots.take(kShot, {0, 0, 0});
    EXPECT_EQ(shots.made(kShot), 131) << "none free: a new one";
}

}  // namespace
}  // namespace dw::character::test

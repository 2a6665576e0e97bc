// Turret weapons: what they aim at, how many projectiles a shot has, how they are fanned
// out, and how long the weapon waits between shots.
#include <cmath>
#include <numbers>
#include <vector>

#include "CharacterWorld.h"

namespace dw::character::test {
namespace {

// Signed angle from `a` to `b`: the arguments of atan2 are the cross and dot products, so a turn
// to the left is positive and a turn to the right negative. The lengths cancel out, so neither
// vector has to be of unit length. From (0, 1) to (1, 0) the cross product is -1 and the dot
// product 0, which gives -90.
float degreesBetween(engine::Vec2 a, engine::Vec2 b) {
    float turn = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    return turn * 180.0f / std::numbers::pi_v<float>;
}

// Spent projectiles stay in the pool as inactive objects, so the scene's list has to be filtered.
// The order is the scene's own and not the firing order; callers sort the result or expect a
// single entry.
std::vector<Projectile*> projectilesInFlight(engine::Scene& scene) {
    std::vector<Projectile*> flying;
    for (Projectile* p : scene.componentsOfType<Projectile>())
        if (p->object().activeInHierarchy()) flying.push_back(p);
    return flying;
}

struct FanCase {
    int count;
    float spread;
    std::vector<float> turns;  // degrees from the aim, in firing order
};

class FanOut : public ::testing::TestWithParam<FanCase> {};

TEST_P(FanOut, SpreadsTheProjectilesOfAShotEvenlyAroundTheAim) {
    const FanCase& c = GetParam();
    // Of unit length, so the headings can be checked for length 1, and off both axes, so a fan
    // laid out around a fixed axis instead of the aim would fail.
    engine::Vec2 aim{0.6f, 0.8f};
    auto headings = fanOut(aim, c.count, c.spread);
    ASSERT_EQ(headings.size(), c.turns.size());
    for (size_t i = 0; i < headings.size(); ++i) {
        EXPECT_NEAR(degreesBetween(aim, headings[i]), c.turns[i], 1e-3) << "projectile " << i;
        EXPECT_NEAR(headings[i].length(), 1.0f, 1e-5);
    }
}

// The spread is the whole angle from the first heading to the last: three over 30 degrees stand 15
// apart, from -15 to 15, and two over 10 stand at -5 and 5. A lone projectile flies along the aim
// whatever the spread, and a count of zero gives an empty list.
INSTANTIATE_TEST_SUITE_P(Shots, FanOut,
                         ::testing::Values(FanCase{0, 10, {}}, FanCase{1, 40, {0}}, FanCase{2, 10, {-5, 5}},
                                           FanCase{3, 30, {-15, 0, 15}}, FanCase{3, 3, {-1.5f, 0, 1.5f}},
                                           FanCase{5, 0, {0, 0, 0, 0, 0}}));

using WeaponTest = CharacterWorld;

TEST_F(WeaponTest, AShotHasTheSetNumberOfProjectilesFannedOverTheSpread) {
    target("Walker", 0, 4);
    // An interval of 100 seconds leaves room for one shot only, so the projectiles found below all
    // belong to it.
    ProjectileWeapon& gun = turret(0, 0, 6, 100, 3);
    gun.spread = {0, 0, 30};
    steps(1);
    auto flying = projectilesInFlight(scene());
    ASSERT_EQ(flying.size(), 3u);
    EXPECT_EQ(gun.shotsFired(), 1);
    // The target stands straight above the turret, so the aim is (0, 1). The turns are sorted
    // because the scene's order need not be the firing order.
    std::vector<float> turns;
    for (Projectile* p : flying) turns.push_back(degreesBetween({0, 1}, p->direction));
    std::sort(turns.begin(), turns.end());
    EXPECT_NEAR(turns[0], -15, 1e-3);
    EXPECT_NEAR(turns[1], 0, 1e-3);
    EXPECT_NEAR(turns[2], 15, 1e-3);
}

TEST_F(WeaponTest, NoProjectilesPerShotFiresNothing) {
    target("Walker", 0, 4);
    ProjectileWeapon& gun = turret(0, 0, 6, 0.5f, 0);
    play(2);
    EXPECT_EQ(gun.projectilesFired(), 0);
    EXPECT_EQ(pool().made(kShot), 0);
}

class WeaponInterval : public CharacterWorld, public ::testing::WithParamInterface<float> {};

TEST_P(WeaponInterval, WaitsTheSetTimeBetweenShots) {
    const float interval = GetParam();
    // With this much health the target outlives the run: 400 hits of 7 take only 2800.
    target("Walker", 0, 4, kEnemyLayer, 1 << 30);
    ProjectileWeapon& gun = turret(0, 0, 6, interval);
    std::vector<double> shotTimes;
    for (int i = 0; i < 400; ++i) {
        int before = gun.shotsFired();
        steps(1);
        if (gun.shotsFired() != before) shotTimes.push_back(engine.time());
    }
    ASSERT_GE(shotTimes.size(), 3u);
    const double step = engine::Engine::kFixedStep;
    const double kept = std::max<double>(interval, step);  // never faster than one shot a step
    // Shots can only fall on steps, so a single gap may be off by up to one step.
    for (size_t i = 1; i < shotTimes.size(); ++i)
        EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], kept, step + 1e-9) << "between shots " << i << " and " << i + 1;
    // The gaps add up to last minus first, so the whole run may be off by one step in all, not one
    // step a gap. A weapon that rounded each wait up would pass the check above but drift out of
    // this one.
    double average = (shotTimes.back() - shotTimes.front()) / static_cast<double>(shotTimes.size() - 1);
    EXPECT_NEAR(average, kept, step / static_cast<double>(shotTimes.size() - 1) + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Intervals, WeaponInterval, ::testing::Values(1.0f, 0.5f, 0.25f, 0.1f, 0.0f, -1.0f));

struct FirstGap {
    float interval;
    double idleSeconds;  // how long the weapon waited for a target before its first shot
    // GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
    // output.
    friend void PrintTo(const FirstGap& g, std::ostream* out) { *out << g.interval << " s after " << g.idleSeconds << " s idle"; }
};

class FirstShotGap : public CharacterWorld, public ::testing::WithParamInterface<FirstGap> {};

TEST_P(FirstShotGap, TheSecondShotComesAFullIntervalAfterTheFirst) {
    const FirstGap& c = GetParam();
    Health& walker = target("Walker", 0, 9, kEnemyLayer, 1 << 30);  // out of range at first
    ProjectileWeapon& gun = turret(0, 0, 6, c.interval);
    play(c.idleSeconds);
    walker.object().setPosition({0, 4, 0});
    std::vector<double> shotTimes;
    for (int i = 0; i < 400 && shotTimes.size() < 2; ++i) {
        int before = gun.shotsFired();
        steps(1);
        if (gun.shotsFired() != before) shotTimes.push_back(engine.time());
    }
    ASSERT_EQ(shotTimes.size(), 2u);
    // Far tighter than a step: idle time must not be counted towards the second shot. Both times
    // are read at the end of steps, so an interval added to the list has to be a whole number of
    // steps.
    EXPECT_NEAR(shotTimes[1] - shotTimes[0], c.interval, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Intervals, FirstShotGap,
                         ::testing::Values(FirstGap{1.0f, 0}, FirstGap{0.5f, 0}, FirstGap{2.0f, 0}, FirstGap{1.0f, 1},
                                           FirstGap{0.5f, 2.5}));

TEST_F(WeaponTest, FiresOnlyWhileATargetIsInRange) {
    Health& walker = target("Walker", 0, 9);
    ProjectileWeapon& gun = turret(0, 0, 6);
    play(1);
    EXPECT_EQ(gun.shotsFired(), 0);
    walker.object().setPosition({0, 5, 0});
    steps(1);
    EXPECT_EQ(gun.shotsFired(), 1);  // a weapon that waited fires the moment a target comes in
}

TEST_F(WeaponTest, AimsAtTheTargetNearestToTheWall) {
    target("Far", -2, 2);
    target("Near", 2, 0.5f);
    target("OutOfRange", 0, -0.5f, 0);  // nearest of all, but on another layer
    ProjectileWeapon& gun = turret(0, -3, 6, 100);
    // Heights above the wall line decide here: Near is 1.5 above it, Far 3, and OutOfRange 0.5 but
    // on layer 0.
    gun.wallY = -1;
    steps(1);
    auto flying = projectilesInFlight(scene());
    ASSERT_EQ(flying.size(), 1u);
    engine::Vec2 towardsNear = engine::Vec2{2, 3.5f}.normalized();
    EXPECT_NEAR(flying[0]->direction.x, towardsNear.x, 1e-5);
    EXPECT_NEAR(flying[0]->direction.y, towardsNear.y, 1e-5);
}

TEST_F(WeaponTest, IsSilentWhileTheGameIsStopped) {
    target("Walker", 0, 4, kEnemyLayer, 1 << 30);
    ProjectileWeapon& gun = turret(0, 0, 6, 0.1f);
    steps(1);
    ASSERT_EQ(gun.shotsFired(), 1);
    engine.setTimeScale(0);
    // `play` counts frames, not game time, so the engine still runs three seconds' worth of frames
    // while its clock stands still.
    play(3);
    EXPECT_EQ(gun.shotsFired(), 1);
    auto flying = projectilesInFlight(scene());
    ASSERT_FALSE(flying.empty());
    float travelled = flying[0]->travelled();
    play(1);
    EXPECT_EQ(flying[0]->travelled(), travelled);  // projectiles hang in the air too
}

}  // namespace
}  // namespace dw::character::test

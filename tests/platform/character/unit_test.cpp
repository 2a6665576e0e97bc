// Units: walking, choosing an opponent, melee and ranged attacks, leaving play; the spawner.
#include "platform/character/Unit.h"
#include "CharacterWorld.h"
#include "platform/character/UnitSpawner.h"

namespace dw::character::test {
namespace {

// Differs from the enemy layer that soldiers aim at, so soldiers do not pick each other as
// opponents.
inline constexpr int kArmy = 10;

class Units : public CharacterWorld {
protected:
    // The base constructor has already opened the scene; the template only has to be registered
    // before the first `soldier` call. Tests change the returned unit's fields before the first
    // step, so the new values hold from its first decision on.
    Units() {
        engine.registerTemplate("Soldier", [](engine::Scene& s, engine::Object* parent) -> engine::Object& {
            engine::Object& o = s.createObject("Soldier", parent);
            o.setLayer(kArmy);
            engine::Collider::box(o, {0.6f, 0.6f});
            o.addComponent<Health>().SetHealth(50);
            o.addComponent<DamageOnTouch>().damageCaused = 12;
            auto& unit = o.addComponent<Unit>();
            unit.speed = 1;
            unit.direction = {0, 1};
            unit.sight = 5;
            unit.reach = 0.3f;
            unit.attackInterval = 0.5f;
            unit.targetLayer = kEnemyLayer;
            return o;
        });
    }
    Unit& soldier(float x, float y) {
        engine::Object* o = scene().instantiate("Soldier");
        o->setPosition({x, y, 0});
        return *o->getComponent<Unit>();
    }
};

TEST_F(Units, WalkTowardsTheOpposingSideAtTheirSpeedWhenNoOpponentIsInSight) {
    Unit& unit = soldier(0, 0);
    play(2);
    // Two seconds at speed 1 make 2 units; the tolerance leaves room for about a step of walking.
    EXPECT_NEAR(unit.object().position().y, 2.0f, 0.03f);
    EXPECT_NEAR(unit.object().position().x, 0.0f, 1e-4f);
    EXPECT_EQ(unit.attacks(), 0);
}

TEST_F(Units, StandStillWhileTheGameIsStopped) {
    Unit& unit = soldier(0, 0);
    engine.setTimeScale(0);
    play(1);
    EXPECT_EQ(unit.object().position().y, 0.0f);
}

TEST_F(Units, GoForTheNearestOpponentInSightAndStrikeItWithinReach) {
    // Both are within the sight of 5: Far is 4.5 away, Near about 2.83. The nearer one is off to
    // the side, so the unit has to leave its straight path to reach it.
    Health& far = target("Far", 0, 4.5f);
    Health& near = target("Near", 2, 2);
    Unit& unit = soldier(0, 0);
    steps(1);
    EXPECT_EQ(unit.currentTarget(), &near.object());
    play(3);  // about 2.3 units of walking, then strikes every half second
    EXPECT_GT(unit.attacks(), 0);
    // Ties damage to strikes without fixing how many there were: each strike takes 12 from the
    // chosen target, and Far takes nothing.
    EXPECT_EQ(near.damageTaken(), 12 * unit.attacks());
    EXPECT_EQ(far.damageTaken(), 0);
    float gap = distance(unit.object().position(), near.object().position());
    EXPECT_LT(gap, 0.3f + 0.4f * std::sqrt(2.0f) + 0.05f);  // reach from the unit's centre, to the target's corner at most
}

TEST_F(Units, IgnoreTheirOwnSideAndOpponentsOutOfPlay) {
    target("Friend", 0, 1, kArmy);
    Health& fallen = target("Fallen", 0, 2);
    // Killing makes the object inactive, so it stays in the scene on the enemy layer and yet must
    // not be chosen.
    fallen.Kill();
    Unit& unit = soldier(0, 0);
    steps(1);
    EXPECT_EQ(unit.currentTarget(), nullptr);
}

TEST_F(Units, StrikeOnceAnIntervalAndMoveOnWhenTheOpponentFalls) {
    Health& opponent = target("Opponent", 0, 0.8f, kEnemyLayer, 30);  // three strikes of 12
    Unit& unit = soldier(0, 0);
    for (int i = 0; i < 20 && unit.attacks() == 0; ++i) steps(1);  // a step or two of walking first
    ASSERT_EQ(unit.attacks(), 1);
    // Still inside the 0.5 second interval after the first strike; the 0.04 below completes it and
    // brings the second. The third comes half a second later and uses up the 30 health, as 3 x 12
    // is 36.
    play(0.46);
    EXPECT_EQ(unit.attacks(), 1);
    play(0.04);
    EXPECT_EQ(unit.attacks(), 2);
    play(0.5);
    EXPECT_FALSE(opponent.object().activeSelf());
    float stoppedAt = unit.object().position().y;
    play(1);
    EXPECT_GT(unit.object().position().y, stoppedAt + 0.9f);
}

TEST_F(Units, BetweenStrikesTheyMoveOnAtOnceWhenTheirOpponentIsNoLongerInReach) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* change;
        void (*apply)(Health& opponent, Unit& unit);
    };
    // Each change puts the opponent out of reach or out of the choice in a different way.
    // Shrinking, for instance, leaves its centre at 0.8 but moves its lower edge from 0.4 to 0.75,
    // while the unit stands near 0.1 with a reach of 0.3.
    const Case cases[] = {
        {"stepped away", [](Health& o, Unit&) { o.object().setPosition({0, 3, 0}); }},
        {"shrank", [](Health& o, Unit&) { o.object().getComponent<engine::Collider>()->setSize({0.1f, 0.1f}); }},
        {"its reach shortened", [](Health&, Unit& u) { u.reach = 0.05f; }},
        {"left play", [](Health& o, Unit&) { o.object().setActive(false); }},
        {"went over to the unit's side", [](Health& o, Unit&) { o.object().setLayer(kArmy); }},
        {"fell", [](Health& o, Unit&) { o.Kill(); }},
    };
    for (const Case& c : cases) {
        Health& opponent = target("Opponent", 0, 0.8f, kEnemyLayer, 1000);
        Unit& unit = soldier(0, 0);
        for (int i = 0; i < 20 && unit.attacks() == 0; ++i) steps(1);
        ASSERT_EQ(unit.attacks(), 1) << c.change;
        // Lets the unit stand for two steps of its cooldown, so that the move measured below comes
        // from the change and not from the walk up.
        steps(2);
        const float stoodAt = unit.object().position().y;
        c.apply(opponent, unit);
        steps(1);  // well within the cooldown
        EXPECT_GT(unit.object().position().y, stoodAt) << c.change;
        // Both are removed before the next case, which puts a new pair in the same places and
        // would otherwise meet the old one.
        scene().destroy(opponent.object());
        scene().destroy(unit.object());
        steps(1);
    }
}

TEST_F(Units, StrikeTheNearestOpponentInReachWhenTheirCooldownEnds) {
    Health& first = target("First", 0, 0.8f, kEnemyLayer, 1000);
    Unit& unit = soldier(0, 0);
    for (int i = 0; i < 20 && unit.attacks() == 0; ++i) steps(1);
    ASSERT_EQ(unit.attacks(), 1);
    const engine::Vec3 at = unit.object().position();
    // Its box is 0.8 wide, so its near edge is only 0.2 from the unit and within the reach of 0.3.
    // Both opponents can be struck, and the distance between centres decides.
    Health& nearer = target("Nearer", at.x + 0.6f, at.y);  // its centre 0.6 away, the first's about 0.7
    play(0.5);
    EXPECT_EQ(unit.attacks(), 2);
    EXPECT_EQ(first.damageTaken(), 12);
    EXPECT_EQ(nearer.damageTaken(), 12);
}

TEST_F(Units, ARangedUnitFiresProjectilesThatDealTheirOwnDamage) {
    Health& opponent = target("Opponent", 0, 3);
    Unit& unit = soldier(0, 0);
    unit.reach = 3.5f;
    unit.projectileTemplate = kShot;
    unit.projectileSpeed = 10;
    play(1.1);  // shots at 0, 0.5 and 1.0 s, each 0.25 s in flight
    EXPECT_EQ(unit.attacks(), 3);
    EXPECT_EQ(unit.object().position().y, 0.0f);  // it shoots from where it stands
    // The third shot leaves at 1.0 s and would land at about 1.25 s, after the 1.1 s played, so
    // two have hit. Each deals the 7 of the shot template, not the soldier's own 12.
    EXPECT_EQ(opponent.damageTaken(), 7 * 2);
}

TEST_F(Units, HitTheKindTheyCounterByTheirBonusAndOthersPlainly) {
    struct Case {
        const char* targetName;
        std::int32_t melee, shot;  ///< damage taken from one strike of 12, one shot of 7
    };
    for (Case c : {Case{"Tank", 30, 18}, Case{"Runner", 12, 7}}) {
        Health& opponent = target(c.targetName, 0, 0.8f, kEnemyLayer, 1000);
        Unit& unit = soldier(0, 0);
        // The bonus is matched against the target object's name. A strike on Tank deals 12 x 2.5 =
        // 30, while Runner takes the plain 12.
        unit.damage->bonusAgainst = "Tank";
        unit.damage->bonusFactor = 2.5f;
        for (int i = 0; i < 20 && unit.attacks() == 0; ++i) steps(1);
        EXPECT_EQ(opponent.damageTaken(), c.melee) << c.targetName;
        // Belongs to no object: `damageTo` is asked directly, so the rounding is checked without a
        // flight or a collision.
        DamageOnTouch shot;
        shot.damageCaused = 7;
        shot.bonusAgainst = "Tank";
        shot.bonusFactor = 2.5f;
        EXPECT_EQ(shot.damageTo(opponent.object()), c.shot) << c.targetName;  // 17.5 rounds to 18
        scene().destroy(opponent.object());
        scene().destroy(unit.object());
        steps(1);
    }
}

TEST_F(Units, ARangedUnitWithAShotDamageGivesItToEveryProjectileItFires) {
    Health& opponent = target("Opponent", 0, 3);
    Unit& unit = soldier(0, 0);
    unit.reach = 3.5f;
    unit.projectileTemplate = kShot;
    unit.projectileSpeed = 10;
    unit.shotDamage = 40;
    play(0.6);  // shots at 0 and 0.5 s, the first landed
    // The second shot, fired at 0.5 s, is still in the air at 0.6 s. The one hit deals 40 in place
    // of the template's 7.
    EXPECT_EQ(opponent.damageTaken(), 40);
}

TEST_F(Units, LeaveWhenTheirHealthIsUsedUpAndAreRemovedAfterTheirDelay) {
    Unit& unit = soldier(0, 0);
    unit.removalDelay = 1;
    engine::Object& o = unit.object();
    o.getComponent<Health>()->Damage(50);
    EXPECT_FALSE(o.activeSelf());
    play(0.9);
    EXPECT_TRUE(scene().holds(&o));
    play(0.2);
    // Looked up by name, because `o` may refer to a destroyed object by now. 1.1 s have passed,
    // more than the delay of 1.
    EXPECT_FALSE(scene().holds(scene().find("Soldier")));
}

TEST_F(Units, TheSpawnerPlacesEachNewUnitAtItsPlaceALittleApart) {
    engine::Object& place = scene().createObject("Spawner");
    place.transform().localPosition = {1, -3, 0};
    auto& spawner = place.addComponent<UnitSpawner>();
    spawner.unitTemplate = "Soldier";
    spawner.spread = 0.5f;
    scene().wakeNewObjects();
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        engine::Object* unit = spawner.Spawn();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->position().y, -3.0f);
        xs.push_back(unit->position().x);
    }
    // Offsets from the spawner's x of 1 go 0, -1, +1, -2, +2 times the spread of 0.5, then start
    // over at the sixth unit. Halves are exact in binary, so the floats can be compared for
    // equality.
    EXPECT_EQ(xs, (std::vector<float>{1, 0.5f, 1.5f, 0, 2, 1}));
    spawner.unitTemplate = "Nothing";
    EXPECT_EQ(spawner.Spawn(), nullptr);
}

}  // namespace
}  // namespace dw::character::test

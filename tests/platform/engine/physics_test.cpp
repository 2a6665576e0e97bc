// Trigger contacts between colliders that follow their objects, and the point and circle queries.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "EngineHarness.h"

namespace dw::engine::test {
namespace {

// Drives a live scene in fixed steps and checks what its physics reports: trigger messages between
// overlapping colliders, and the answers of point and circle queries. A test builds a scene,
// moves, hides, relayers or reshapes objects, then either runs a step and reads the recorded
// trigger lines, or asks a query at once with no step between. The contact tests share a walking
// enemy and a wall; the point query tests start from three still colliders. Later tests hold the
// circle queries against Box2D's own overlap test or against a look at each collider in turn.
class PhysicsTest : public EngineTest {
protected:
    /// An enemy walking right one unit per fixed step from x = -3 up to a wall at x = 0.
    void openWalk(bool enemyTrigger, bool wallTrigger) {
        // The enemy is made before the wall and so joins first, which is why its line comes first
        // in the expected logs. With a radius of 0.4 against a wall edge at -0.5 it touches once
        // its centre passes about -0.9: not at x = -1, but at x = 0.
        open([&](Scene& s) {
            enemy = &recorded(s, "Enemy");
            Collider::circle(enemy->object(), 0.4f, enemyTrigger);
            enemy->object().setPosition({-3, 0, 0});
            wall = &recorded(s, "Wall");
            Collider::box(wall->object(), {1, 10}, wallTrigger);
        });
        // The move happens inside the step, so the same step's contacts already see it. Giving
        // "fixedUpdate" an empty reaction later takes the place of this one, which is how tests
        // stop the walk before placing the enemy by hand.
        enemy->then("fixedUpdate", [this] {
            if (enemy->object().position().x < 0) walk(1);  // it stops at the wall
        });
        // Only trigger lines are kept, and taking the log here drops what opening the scene wrote,
        // so each test starts from an empty log.
        log.only({"trigger"});
        log.take();
    }
    void walk(float dx) {
        Object& o = enemy->object();
        o.setPosition(o.position() + Vec3{dx, 0, 0});
    }
    // Each frame lasts exactly one fixed step, so the count of frames is the count of physics
    // steps.
    void steps(int count) { frames(count, Engine::kFixedStep); }

    Recorder *enemy = nullptr, *wall = nullptr;
};

// One trigger among the two is enough: the enemy is solid here and still both sides hear of the
// contact. In the fourth step the enemy stays at x = 0, so the overlap goes on and must not be
// told again.
TEST_F(PhysicsTest, AnEnemyWalkingIntoTheWallTellsBothSidesOnce) {
    openWalk(false, true);
    steps(2);  // x = -1: not yet touching
    EXPECT_TRUE(log.lines().empty());
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"}));
    steps(1);  // still inside
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PhysicsTest, LeavingAndComingBackIsASecondContact) {
    openWalk(true, true);
    steps(3);
    log.take();
    // Without this the enemy would take a step of its own from x = -5 to -4, and the walk back by
    // 5 would end at x = 1, where its edge at 0.6 is clear of the wall's at 0.5.
    enemy->then("fixedUpdate", [] {});
    walk(-5);
    // The step between the two walks is what lets the parting be seen; together they add up to no
    // move at all.
    steps(1);
    walk(5);
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"}));
}

// The enemy stands in the wall from the third step on, so six steps leave several in which a
// contact could wrongly be told.
TEST_F(PhysicsTest, TwoSolidCollidersDoNotReact) {
    openWalk(false, false);
    steps(6);
    EXPECT_TRUE(log.lines().empty());
}

// Whether a layer holds a trigger is looked at anew each step, so a solid collider made a
// trigger between steps meets what walks into it.
TEST_F(PhysicsTest, ASolidColliderMadeATriggerBetweenStepsReacts) {
    openWalk(false, false);
    steps(2);  // x = -1, on a layer without a trigger
    EXPECT_TRUE(log.lines().empty());
    // The flag is written straight to the field, with no call that could announce the change. The
    // next step moves the enemy to x = 0 and must find the wall a trigger.
    wall->object().getComponent<Collider>()->isTrigger = true;
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"}));
}

// Hiding and showing take effect at once: the collider stops and starts being live before any step
// runs, while the pointer to it stays good throughout.
TEST_F(PhysicsTest, ADisabledObjectLosesItsColliderAndGetsItBackWhenShown) {
    openWalk(false, true);
    Collider* wallCollider = wall->object().getComponent<Collider>();
    wall->object().setActive(false);
    EXPECT_FALSE(wallCollider->isLive());
    // The walk's reaction looks at the enemy's position and not at contacts, so it still stops at
    // x = 0, inside the hidden wall.
    steps(6);
    EXPECT_TRUE(log.lines().empty());
    // The point lies within the wall's half height of 5 but well outside the enemy's radius of
    // 0.4, so nothing else could answer for the wall.
    EXPECT_EQ(scene().physics().overlapPoint({0, 4}), nullptr);

    wall->object().setActive(true);
    EXPECT_TRUE(wallCollider->isLive());
    steps(1);  // the enemy stands inside the wall: a new contact
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"}));
}

// A collider keeps nothing of its last stay in the world: shown again, it stands where and as
// its object is now, and begins its contacts anew.
TEST_F(PhysicsTest, AColliderShownAgainStandsAsItsObjectIsNowAndBeginsItsContactsAnew) {
    openWalk(true, true);
    steps(3);
    log.take();
    enemy->then("fixedUpdate", [] {});
    Object& turned = wall->object();
    // No step runs between hiding and showing, and the enemy does not move. The contact must begin
    // anew all the same, because leaving the world ends it.
    turned.setActive(false);
    turned.transform().localRotation = 90;  // the box of 1 by 10 now lies across
    turned.setActive(true);
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"}));
    // Turned, the wall covers x from -5 to 5 and y from -0.5 to 0.5. So (4, 0) is now inside, and
    // (0.2, 4), which the upright wall covered, is outside.
    EXPECT_EQ(scene().physics().overlapPoint({4, 0}), turned.getComponent<Collider>());
    EXPECT_EQ(scene().physics().overlapPoint({0.2f, 4}), nullptr);
}

// The enemy joined first and is told first, so its reaction runs before the wall has heard
// anything. It hides the one side and destroys the other, itself, while the contact is still being
// told.
TEST_F(PhysicsTest, ATriggerReactionMayHideOrDestroyEitherSide) {
    openWalk(false, true);
    enemy->then("trigger", [this] {
        wall->object().setActive(false);
        scene().destroy(enemy->object());
    });
    // The contact comes in the third step; the fourth shows that the physics goes on without the
    // two and tells nothing more.
    steps(4);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)"})) << "a side hidden before it is told hears nothing";
    EXPECT_EQ(scene().find("Enemy"), nullptr);
}

TEST_F(PhysicsTest, ContactsOfOneStepAreToldInTheOrderTheirCollidersJoined) {
    // Shots fired in turn all reach the wall in one step, in whatever order they moved;
    // the wall and the shots hear them in firing order, however Box2D happened to find them.
    Recorder* shots[4] = {};
    open([&](Scene& s) {
        wall = &recorded(s, "Wall");
        Collider::box(wall->object(), {1, 10}, true);
        for (int i = 0; i < 4; ++i) {
            shots[i] = &recorded(s, "Shot" + std::to_string(i + 1));
            Collider::circle(shots[i]->object(), 0.2f);
            // The shots start at x = -3 to -6, all clear of the wall, and at y = -2 to 1. Being 1
            // apart with a radius of 0.2, they do not touch one another.
            shots[i]->object().setPosition({-3.0f - static_cast<float>(i), static_cast<float>(i) - 2, 0});
        }
    });
    log.only({"trigger"});
    log.take();
    steps(1);
    // Shots 3, 1, 4 and 2 move in that order, so an answer in order of movement would differ from
    // the expected one. The wall was made first and is therefore told first in each pair.
    for (int i : {2, 0, 3, 1}) shots[i]->object().setPosition({0, static_cast<float>(i) - 2, 0});
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Wall.trigger(Shot1)", "Shot1.trigger(Wall)", "Wall.trigger(Shot2)",
                                 "Shot2.trigger(Wall)", "Wall.trigger(Shot3)", "Shot3.trigger(Wall)",
                                 "Wall.trigger(Shot4)", "Shot4.trigger(Wall)"}));
}

// Layers 8 and 0 are parted in one order and asked about in the other, since the rule holds for
// the pair. Layer 8 still meets itself, so parting two layers changes nothing else about them.
TEST_F(PhysicsTest, TriggersOnLayersThatDoNotMeetNeverReact) {
    openWalk(true, true);
    enemy->object().setLayer(8);
    scene().physics().setLayersMeet(8, 0, false);
    steps(6);
    EXPECT_TRUE(log.lines().empty()) << "the enemy walked into the wall on a layer that does not meet it";
    EXPECT_FALSE(scene().physics().layersMeet(0, 8)) << "meeting goes both ways";
    EXPECT_TRUE(scene().physics().layersMeet(8, 8));

    // The enemy has stood at x = 0 since the third step and does not move now. The change of layer
    // alone must turn the standing overlap into a contact.
    enemy->object().setLayer(9);  // standing inside the wall, on a layer that meets it
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"}));
}

TEST_F(PhysicsTest, LayersThatPartWhileTouchingHearNothingMoreAndMeetAgainLater) {
    openWalk(true, true);
    steps(3);
    EXPECT_EQ(log.take().size(), 2u);
    // Both sides are on layer 0, so this parts the layer from itself. Leaving and coming back
    // would otherwise make a second contact.
    scene().physics().setLayersMeet(0, 0, false);
    enemy->then("fixedUpdate", [] {});
    walk(-5);
    steps(1);
    walk(5);
    steps(1);
    EXPECT_TRUE(log.lines().empty());
    // Nothing moves before the next step: only the rule changes, and the overlap at x = 0 must be
    // found although neither collider gives a new reason to look.
    scene().physics().setLayersMeet(0, 0, true);
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"})) << "an overlap that may react again is a new contact";
}

TEST_F(PhysicsTest, ATouchingPairStaysOneContactWhileItsSidesMoveAndIsToldAgainWhenReshaped) {
    openWalk(true, true);
    steps(3);
    EXPECT_EQ(log.take().size(), 2u);
    enemy->then("fixedUpdate", [] {});
    // After three rounds the enemy is at x = 0.3 and the wall has risen by 0.6, so the circle's
    // centre stays inside the box and the pair is never apart.
    for (int i = 0; i < 3; ++i) {  // both sides move, still overlapping
        walk(0.1f);
        wall->object().setPosition(wall->object().position() + Vec3{0, 0.2f, 0});
        steps(1);
    }
    EXPECT_TRUE(log.lines().empty()) << "moving within a contact begins nothing";
    // The smaller circle still lies in the wall, so the new lines come from the rebuild and not
    // from a parting. Setting 0.3 a second time changes nothing and must leave the contact as it
    // is.
    enemy->object().getComponent<Collider>()->setRadius(0.3f);
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"})) << "a rebuilt shape starts its contacts anew";
    enemy->object().getComponent<Collider>()->setRadius(0.3f);
    steps(1);
    EXPECT_TRUE(log.lines().empty()) << "the same shape again is no rebuild";
}

// When both sides move in one step, the pair can be found from either side. It must still be told
// as one contact, with one line for each.
TEST_F(PhysicsTest, TwoCollidersMovingIntoEachOtherInOneStepMakeOneContact) {
    openWalk(true, true);
    enemy->then("fixedUpdate", [] {});
    steps(1);
    walk(2.5f);  // the enemy's edge just reaches past x = -0.5
    wall->object().setPosition({-0.5f, 0, 0});
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"}));
    // The enemy goes to x = -1 and reaches -0.6, while the wall at 0.5 begins at x = 0. The step
    // that follows sees them apart, so the next meeting counts as new.
    walk(-0.5f);
    wall->object().setPosition({0.5f, 0, 0});
    steps(1);
    walk(1);
    wall->object().setPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Enemy.trigger(Wall)", "Wall.trigger(Enemy)"})) << "both parted, then both met again";
}

// The first step settles the two colliders 40 apart. Both then jump to y = 30, far from where
// either stood, so a search that used the other side's old place would miss. The shot reaches x =
// 0.2 and the target begins at x = 0.
TEST_F(PhysicsTest, CollidersOnTwoLayersThatBothMoveFarIntoEachOtherMeet) {
    // Each side looks for partners on the other's layer only near where that layer's colliders are now.
    Recorder *shot = nullptr, *target = nullptr;
    open([&](Scene& s) {
        shot = &recorded(s, "Shot");
        shot->object().setLayer(1);
        shot->object().setPosition({-20, 0, 0});
        Collider::circle(shot->object(), 0.2f, true);
        target = &recorded(s, "Target");
        target->object().setLayer(2);
        target->object().setPosition({20, 0, 0});
        Collider::box(target->object(), {1, 1});
    });
    log.only({"trigger"});
    log.take();
    steps(1);
    EXPECT_TRUE(log.lines().empty());
    shot->object().setPosition({0, 30, 0});
    target->object().setPosition({0.5f, 30, 0});
    steps(1);
    EXPECT_EQ(log.take(), (Lines{"Shot.trigger(Target)", "Target.trigger(Shot)"}));
}

// The three colliders lie on layers 13, 10 and 0 and do not overlap. They join as Cell, Base,
// Coin, and the tests on answering order rely on that.
class PointQueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        open([&](Scene& s) {
            Object& cell = s.createObject("Cell");
            cell.setLayer(13);
            cell.setPosition({2, 1, 0});
            Collider::box(cell, {1, 0.5f});
            Object& big = s.createObject("Base");
            big.setLayer(10);
            big.setPosition({-4, 0, 0});
            // The box of 1 by 1 grows to 2 by 2, so Base covers x from -5 to -3 and y from -1 to
            // 1.
            big.transform().localScale = {2, 2, 1};
            Collider::box(big, {1, 1}, true);
            Object& coin = s.createObject("Coin");
            coin.setPosition({0, -3, 0});
            Collider::circle(coin, 0.5f);
        });
    }
    // Bit n of the mask stands for layer n, and by default all layers are asked. A null answer
    // becomes the word "nothing", so that every expectation can be written as a name.
    std::string at(Vec2 point, unsigned mask = ~0u) {
        Collider* c = scene().physics().overlapPoint(point, mask);
        return c ? c->object().name() : "nothing";
    }
};

// Cell covers x from 1.5 to 2.5 and y from 0.75 to 1.25, and the points lie just inside and just
// outside those edges. For the coin, (0.3, -3.3) is 0.42 from the centre and inside the radius of
// 0.5; (0.4, -2.6) is 0.57 away and outside.
TEST_F(PointQueryTest, FindsTheColliderUnderAPoint) {
    EXPECT_EQ(at({2, 1}), "Cell");
    EXPECT_EQ(at({2.45f, 1.2f}), "Cell");
    EXPECT_EQ(at({2.55f, 1}), "nothing");
    EXPECT_EQ(at({2, 1.3f}), "nothing");
    EXPECT_EQ(at({-3.1f, 0.9f}), "Base") << "the object's scale grows its box";
    EXPECT_EQ(at({0.3f, -3.3f}), "Coin");
    EXPECT_EQ(at({0.4f, -2.6f}), "nothing") << "outside the circle, inside its bounding box";
}

TEST_F(PointQueryTest, HonoursTheLayerMask) {
    EXPECT_EQ(at({2, 1}, 1u << 13), "Cell");
    EXPECT_EQ(at({2, 1}, 1u << 10), "nothing");
    EXPECT_EQ(at({-4, 0}, 1u << 10), "Base");
    EXPECT_EQ(at({-4, 0}, ~(1u << 10)), "nothing");
}

TEST_F(PointQueryTest, UnderSeveralCollidersTheOneThatJoinedFirstAnswers) {
    Object& cell = *scene().find("Cell");
    Object& later = scene().createObject("Later");
    later.setLayer(2);  // a layer looked at before the cell's
    later.setPosition({2, 1, 0});
    Collider::box(later, {1, 1});
    // A frame lets the new collider join the world. The check after it matters: if Later were not
    // live, Cell would answer for the wrong reason.
    frames(1);
    ASSERT_TRUE(later.getComponent<Collider>()->isLive());
    EXPECT_EQ(at({2, 1}), "Cell");
    cell.setActive(false);
    cell.setActive(true);  // it joins again, after the other one
    EXPECT_EQ(at({2, 1}), "Later");
    // The mask is applied before the order of joining decides, so Cell answers for its own layer
    // although Later now joined before it.
    EXPECT_EQ(at({2, 1}, 1u << 13), "Cell");
}

// No step runs after the move, so the query itself has to take up the new position, both to leave
// the old place empty and to fill the new one.
TEST_F(PointQueryTest, FollowsAnObjectMovedSinceTheLastStep) {
    scene().find("Cell")->setPosition({5, 5, 0});
    EXPECT_EQ(at({2, 1}), "nothing");
    EXPECT_EQ(at({5, 5}), "Cell");
}

TEST_F(PointQueryTest, ACircleQueryMeetsShapesNotJustCentres) {
    auto names = [&](Vec2 centre, float radius, unsigned mask = ~0u) {
        std::vector<std::string> found;
        for (Collider* c : scene().physics().overlapCircle(centre, radius, mask)) found.push_back(c->object().name());
        // Sorted, because this test asks only which colliders are found; their order has a test of
        // its own.
        std::sort(found.begin(), found.end());
        return found;
    };
    // The circle reaches x = -3.1, just past Base's edge, while Base's centre is 1.5 away and well
    // out of its reach.
    EXPECT_EQ(names({-2.5f, 0}, 0.6f), (std::vector<std::string>{"Base"})) << "the base's edge is at x = -3";
    EXPECT_EQ(names({0, 0}, 0.5f), (std::vector<std::string>{}));
    EXPECT_EQ(names({0, 0}, 10), (std::vector<std::string>{"Base", "Cell", "Coin"}));
    EXPECT_EQ(names({0, 0}, 10, 1u << 13), (std::vector<std::string>{"Cell"}));
}

TEST_F(PointQueryTest, ACircleQueryAnswersInJoiningOrderOnTheLayerAndAtThePlaceAnObjectHasNow) {
    auto names = [&](unsigned mask) {
        std::vector<std::string> found;
        for (Collider* c : scene().physics().overlapCircle({0, 0}, 10, mask)) found.push_back(c->object().name());
        return found;
    };
    EXPECT_EQ(names(~0u), (std::vector<std::string>{"Cell", "Base", "Coin"}));
    // Changing layers is not a new joining: Cell keeps its place before Base, and both the old and
    // the new layer answer rightly without a step.
    scene().find("Cell")->setLayer(10);
    EXPECT_EQ(names(1u << 10), (std::vector<std::string>{"Cell", "Base"}));
    EXPECT_EQ(names(1u << 13), (std::vector<std::string>{}));
    // At x = 30 Base begins at 29, far outside the circle of radius 10. The last mask adds layer
    // 0, where the coin is.
    scene().find("Base")->setPosition({30, 0, 0});
    EXPECT_EQ(names(1u << 10), (std::vector<std::string>{"Cell"}));
    EXPECT_EQ(names((1u << 10) | 1u), (std::vector<std::string>{"Cell", "Coin"}));
}

TEST_F(PointQueryTest, ACircleQueryIntoAListClearsItAndFollowsAnObjectMovedOntoAnotherLayer) {
    Physics& physics = scene().physics();
    // The list starts with two entries that must be gone after the query. The second query reuses
    // it, so a find of Base left over there would show as a size of 2.
    std::vector<Collider*> found{nullptr, nullptr};
    physics.overlapCircle({0, 0}, 10, 1u << 10, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->object().name(), "Base");

    Object& cell = *scene().find("Cell");
    cell.setPosition({-4, 6, 0});  // moved, then put on a layer nobody has asked about since
    cell.setLayer(10);
    physics.overlapCircle({-4, 6}, 0.5f, 1u << 10, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], cell.getComponent<Collider>()) << "it stands where it was moved to";
}

// The circle query answers many shapes without Box2D's distance test: its answers must be
// Box2D's own, above all for circles that only just touch or only just miss.
TEST_F(PhysicsTest, ACircleQueryAgreesWithBox2DsExactTestRightAtTheEdges) {
    Object *box = nullptr, *ball = nullptr;
    open([&](Scene& s) {
        box = &s.createObject("Box");
        box->setPosition({2, 1, 0});
        box->transform().localRotation = 30;
        box->transform().localScale = {1.5f, 1, 1};
        Collider::box(*box, {1, 0.5f}).setOffset({0.2f, -0.1f});
        ball = &s.createObject("Ball");
        ball->setPosition({-1, -3, 0});
        ball->transform().localScale = {2, 2, 1};
        Collider::circle(*ball, 0.25f).setOffset({0.1f, 0});
    });
    const float turn = 30 * std::numbers::pi_v<float> / 180;
    b2PolygonShape boxShape;
    // The angle stays 0 here because the turn is in the transform; giving it in both places would
    // turn the box twice.
    boxShape.SetAsBox(0.75f, 0.25f, b2Vec2(0.3f, -0.1f), 0);
    b2Transform boxAt(b2Vec2(2, 1), b2Rot(turn));
    b2CircleShape ballShape;
    ballShape.m_radius = 0.5f;
    ballShape.m_p.Set(0.2f, 0);
    b2Transform ballAt(b2Vec2(-1, -3), b2Rot(0));
    auto box2dSays = [](const b2Shape& shape, const b2Transform& at, b2Vec2 centre, float radius) {
        b2CircleShape probe;
        probe.m_radius = radius;
        return b2TestOverlap(&shape, 0, &probe, 0, at, b2Transform(centre, b2Rot(0)));
    };

    // 720 steps of half a degree go once round each shape, so faces, corners and the directions
    // between them are all met.
    for (int step = 0; step < 720; ++step) {
        const float heading = static_cast<float>(step) * std::numbers::pi_v<float> / 360;
        const b2Vec2 out(std::cos(heading), std::sin(heading));
        for (float miss : {-0.3f, -2e-3f, -1e-3f, -1e-4f, -1e-6f, 0.0f, 1e-6f, 1e-4f, 1e-3f, 2e-3f, 0.3f}) {
            // A circle of radius 0.4 whose edge lies `miss` beyond the shape's outline (skin included).
            for (auto [shape, at, farthest] : {std::tuple<const b2Shape*, b2Transform, float>{&boxShape, boxAt, 1.5f},
                                               std::tuple<const b2Shape*, b2Transform, float>{&ballShape, ballAt, 0.6f}}) {
                // The search starts at the middle of the shape, where the probe is sure to
                // overlap. The box's centroid already holds its offset, as the circle's own centre
                // does.
                b2Vec2 toward = b2Mul(at, shape == &boxShape ? boxShape.m_centroid : ballShape.m_p);
                // The far end must be sure to miss. The box's corners are 0.79 from its middle, so
                // a 0.4 circle is clear of it long before 2.5; for the ball, 0.9 is enough and the
                // range runs to 1.6.
                float lo = 0, hi = farthest + 1;  // the distance along `out` at which a 0.4 circle just touches
                for (int i = 0; i < 60; ++i) {
                    // Bisection: the probe overlaps at lo and misses at hi, and each round halves
                    // the gap. Sixty rounds are more than a float can tell apart, so lo ends at
                    // the last distance that still touches.
                    float mid = (lo + hi) / 2;
                    (box2dSays(*shape, at, toward + mid * out, 0.4f) ? lo : hi) = mid;
                }
                b2Vec2 centre = toward + (lo + miss) * out;
                // Box2D is asked again at the exact centre used, instead of trusting the sign of
                // the miss, because at 1e-6 rounding can tip the answer either way.
                bool expected = box2dSays(*shape, at, centre, 0.4f);
                auto found = scene().physics().overlapCircle({centre.x, centre.y}, 0.4f);
                Object* target = shape == &boxShape ? box : ball;
                bool answered = std::any_of(found.begin(), found.end(), [&](Collider* c) { return &c->object() == target; });
                ASSERT_EQ(answered, expected) << target->name() << " heading " << heading << " miss " << miss;
            }
        }
    }
}

TEST_F(PointQueryTest, ACircleQueryFindsCollidersThatCameIntoAPlaceItFoundEmpty) {
    Physics& physics = scene().physics();
    auto names = [&](Vec2 centre) {
        std::vector<std::string> found;
        for (Collider* c : physics.overlapCircle(centre, 0.5f, 1u << 13)) found.push_back(c->object().name());
        return found;
    };
    // Asking about the empty place first is the point: a remembered empty answer must be dropped
    // once a collider moves, joins or changes layer into it. None of these needs a second question
    // elsewhere to be noticed.
    EXPECT_EQ(names({20, 20}), (std::vector<std::string>{}));
    Object& cell = *scene().find("Cell");
    cell.setPosition({20, 20, 0});
    EXPECT_EQ(names({20, 20}), (std::vector<std::string>{"Cell"})) << "it moved there";
    Object& other = scene().createObject("Other");
    other.setLayer(13);
    other.setPosition({-20, -20, 0});
    Collider::box(other, {1, 1});
    // The new object needs a frame to join; moves, layer changes and hiding are seen without one.
    frames(1);
    EXPECT_EQ(names({-20, -20}), (std::vector<std::string>{"Other"})) << "it joined there";
    other.setLayer(12);
    EXPECT_EQ(names({-20, -20}), (std::vector<std::string>{}));
    Object& coin = *scene().find("Coin");
    coin.setLayer(13);
    EXPECT_EQ(names({0, -3}), (std::vector<std::string>{"Coin"})) << "it came onto the layer there";
    cell.setActive(false);
    EXPECT_EQ(names({20, 20}), (std::vector<std::string>{}));
}

// Cell is the only collider on layer 13, so each change to it empties or fills a whole layer. A
// mask of several layers is true if one of them holds a collider.
TEST_F(PointQueryTest, KnowsWhichLayersHoldColliders) {
    Physics& physics = scene().physics();
    EXPECT_TRUE(physics.hasColliders(1u << 13));
    EXPECT_FALSE(physics.hasColliders(1u << 12));
    Object& cell = *scene().find("Cell");
    cell.setLayer(12);
    EXPECT_FALSE(physics.hasColliders(1u << 13));
    EXPECT_TRUE(physics.hasColliders((1u << 13) | (1u << 12)));
    cell.setActive(false);
    EXPECT_FALSE(physics.hasColliders(1u << 12));
    cell.setActive(true);
    EXPECT_TRUE(physics.hasColliders(1u << 12));
}

// The object is already live when the collider is added, and no step runs afterwards. The point at
// 1.8 lies inside a half width of 2, outside one of 0.5, and inside again once the scale of 4
// brings the 1 by 1 box back to 2.
TEST_F(PhysicsTest, AColliderAddedToALiveObjectTakesItsGivenShape) {
    Object* die = nullptr;
    open([&](Scene& s) { die = &s.createObject("Die"); });
    frames(1);
    Collider::box(*die, {4, 4});
    EXPECT_EQ(scene().physics().overlapPoint({1.8f, 1.8f}), die->getComponent<Collider>());
    die->getComponent<Collider>()->setSize({1, 1});
    EXPECT_EQ(scene().physics().overlapPoint({1.8f, 1.8f}), nullptr) << "a resized collider is rebuilt";
    die->transform().localScale = {4, 4, 1};
    EXPECT_EQ(scene().physics().overlapPoint({1.8f, 1.8f}), die->getComponent<Collider>()) << "and so is a rescaled one";
}

}  // namespace
}  // namespace dw::engine::test

namespace dw::engine::test {
namespace {

/// The nearest find by the distance between objects, ties to the collider that joined first.
class NearestFind final : public CircleSearch {
public:
    explicit NearestFind(Vec2 center) : center_(center) {}
    void consider(Collider& c) override { offer(c); }
    // Infinite until something is found, so that the starting 0 in best_ cannot pass for a find at
    // no distance.
    float settledWithin() const override { return found ? best_ : std::numeric_limits<float>::infinity(); }
    // Measures to the object's position and not to the nearest edge of its shape, so a collider
    // with an offset may touch the circle and yet rank far off. The outcome does not depend on the
    // order of offers, because equal distances are settled by joining order.
    void offer(Collider& c) {
        const float d = (c.object().position().xy() - center_).length();
        if (found && (d > best_ || (d == best_ && c.joinOrder() > found->joinOrder()))) return;
        found = &c;
        best_ = d;
    }
    Collider* found = nullptr;

private:
    Vec2 center_;
    float best_ = 0;
};

// The layers' grids only choose which colliders to test: every answer must be that of a look
// at each collider, for small and large shapes, shapes set off their objects, turned ones,
// one far out, and as they move between cells and layers.
TEST_F(PhysicsTest, CircleQueriesAndNearestSearchesAnswerAsALookAtEveryCollider) {
    std::vector<Collider*> all;
    // A fixed seed makes each run use the same bodies, moves and questions, so a failure can be
    // repeated.
    unsigned seed = 12345;
    auto next = [&](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and give a fraction from 0 to just under 1. Paired
        // draws stand inside braces, where C++ evaluates from left to right; as plain function
        // arguments their order would be left open.
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    open([&](Scene& s) {
        for (int i = 0; i < 240; ++i) {
            Object& o = s.createObject("Body" + std::to_string(i));
            o.setLayer(i % 3 == 0 ? 4 : 5);
            o.setPosition({next(-12, 12), next(-12, 12), 0});
            if (i % 7 == 0) o.transform().localRotation = next(0, 90);
            // Shapes are small except for a few: among the circles every eleventh body may reach a
            // radius of 3, and among the boxes every thirteenth a width of 6.
            Collider& c = i % 2 ? Collider::circle(o, next(0.05f, i % 11 == 0 ? 3.0f : 0.45f))
                                : Collider::box(o, {next(0.1f, i % 13 == 0 ? 6.0f : 0.6f), next(0.1f, 0.6f)});
            if (i % 17 == 0) c.setOffset({next(-2, 2), next(-2, 2)});
            all.push_back(&c);
        }
        all.front()->object().setPosition({1e5f, 3, 0});
    });
    Physics& physics = scene().physics();
    for (int round = 0; round < 12; ++round) {
        for (Collider* c : all) {
            Object& o = c->object();
            // In rounds 1, 4, 7 and 10 a fifth of the colliders change layers as well as moving.
            // No step is run in between, so the queries must follow both changes themselves.
            if (round % 3 == 1 && c->joinOrder() % 5 == 0) o.setLayer(o.layer() == 4 ? 5 : 4);
            o.setPosition(o.position() + Vec3{next(-1.5f, 1.5f), next(-1.5f, 1.5f), 0});
        }
        for (int question = 0; question < 20; ++question) {
            const Vec2 center{next(-13, 13), next(-13, 13)};
            const float radius = next(0, 9);
            // Every third question asks both layers; the others ask one, for example question 1
            // layer 5 and question 2 layer 4.
            const unsigned mask = question % 3 == 0 ? (1u << 4) | (1u << 5) : 1u << (4 + question % 2);
            std::vector<Collider*> expected;
            NearestFind lookedAtEach(center);
            for (Collider* c : all)
                if ((mask >> c->object().layer()) & 1u && physics.overlapsCircle(*c, center, radius)) {
                    expected.push_back(c);
                    lookedAtEach.offer(*c);
                }
            // The query promises its finds in joining order, so the expected list is put in that
            // order and compared whole.
            std::sort(expected.begin(), expected.end(), [](auto* a, auto* b) { return a->joinOrder() < b->joinOrder(); });
            EXPECT_EQ(physics.overlapCircle(center, radius, mask), expected) << "round " << round << ", question " << question;
            // Searches told a likely answer first: none, the answer itself, and any collider
            // (touching or not, on the layers asked or not), which must not change the answer.
            Collider* anyCollider = all[static_cast<size_t>(next(0, static_cast<float>(all.size()) - 0.5f))];
            // Each search starts from a fresh NearestFind, so only the hint differs. When nothing
            // touches the circle the answer must stay null, even if a collider was named as
            // likely.
            for (Collider* likely : {static_cast<Collider*>(nullptr), lookedAtEach.found, anyCollider}) {
                NearestFind searched(center);
                physics.searchCircle(center, radius, mask, searched, likely);
                EXPECT_EQ(searched.found, lookedAtEach.found) << "round " << round << ", question " << question << ", likely " << likely;
            }
        }
    }
}

// A plain move spares a collider the look at its shape: a change of scale, its own or a
// parent's, before or after the move in the same step, must still reach the shape.
TEST_F(PhysicsTest, AColliderTakesEveryChangeOfScaleHoweverItsObjectMovesWithIt) {
    // The changes take no captures, so they can be plain function pointers, and each gets its die,
    // a possible parent and the y of its own row.
    struct Case {
        const char* what;
        void (*change)(Object& die, Object& holder, float y);
        bool reachesFar;  // whether its box, moved to x = 0.5, reaches x = 2.2
    };
    // Unscaled, the box at x = 0.5 reaches x = 1; scaled by 4 it reaches 2.5. So x = 2.2 tells the
    // two apart, while x = 0.9 is covered in either case and shows that the move itself arrived.
    const Case cases[] = {
        {"only moved", [](Object& die, Object&, float y) { die.setPosition({0.5f, y, 0}); }, false},
        {"scaled, then moved",
         [](Object& die, Object&, float y) {
             die.transform().localScale = {4, 4, 1};
             die.setPosition({0.5f, y, 0});
         },
         true},
        {"moved, then scaled",
         [](Object& die, Object&, float y) {
             die.setPosition({0.5f, y, 0});
             die.transform().localScale = {4, 4, 1};
         },
         true},
        {"its parent scaled, then it moved",
         [](Object& die, Object& holder, float y) {
             die.setParent(&holder);
             die.setPosition({0.5f, y, 0});
             // The die's own scale stays as it was. Only its parent's changes, between two moves
             // to the same place, so neither the die's scale nor its final position gives the
             // change away.
             holder.transform().localScale = {4, 4, 1};
             die.setPosition({0.5f, y, 0});
         },
         true},
        {"put under a scaled parent, then moved",
         [](Object& die, Object& holder, float y) {
             holder.transform().localScale = {4, 4, 1};
             die.setParent(&holder);
             die.setPosition({0.5f, y, 0});
         },
         true},
    };
    std::vector<Object*> dice, holders;
    auto rowOf = [](size_t i) { return 20.0f * static_cast<float>(i); };  // far apart
    open([&](Scene& s) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            holders.push_back(&s.createObject("Holder"));
            holders.back()->setPosition({0, rowOf(i), 0});
            dice.push_back(&s.createObject("Die"));
            dice.back()->setPosition({0, rowOf(i), 0});
            Collider::box(*dice.back(), {1, 1});
        }
    });
    frames(1);
    // All changes are made before the first question, as that question may take up what is pending
    // for every collider at once.
    for (size_t i = 0; i < std::size(cases); ++i) cases[i].change(*dice[i], *holders[i], rowOf(i));
    for (size_t i = 0; i < std::size(cases); ++i) {
        Collider* collider = dice[i]->getComponent<Collider>();
        EXPECT_EQ(scene().physics().overlapPoint({0.9f, rowOf(i)}), collider) << cases[i].what;
        EXPECT_EQ(scene().physics().overlapPoint({2.2f, rowOf(i)}) == collider, cases[i].reachesFar) << cases[i].what;
    }
}

// A small collider moving inside its cell keeps its place in the cell: one whose shape has
// grown past half a cell there, or turned to reach past it, must still be found far from it.
TEST_F(PhysicsTest, AColliderThatGrowsInItsCellIsFoundWhereverItsShapeReaches) {
    struct Case {
        const char* what;
        void (*grow)(Collider& small);
        float reached;  // x of a point its shape covers, from an object at x = 0.97, beyond its cell
    };
    // Before it grows, the 0.9 box reaches only x = 1.42. Made longer it reaches 3.47, set off it
    // covers 2.52 to 3.42, scaled it reaches 3.67, and turned by 45 degrees its corner reaches
    // about 1.6.
    const Case cases[] = {
        {"made longer", [](Collider& c) { c.setSize({5, 0.9f}); }, 3.0f},
        {"set off", [](Collider& c) { c.setOffset({2, 0}); }, 3.0f},
        {"scaled", [](Collider& c) { c.object().transform().localScale = {6, 1, 1}; }, 3.0f},
        {"turned", [](Collider& c) { c.object().transform().localRotation = 45; }, 1.58f},  // a corner now
    };
    constexpr int kLayer = 6;
    std::vector<Collider*> grown;
    auto rowOf = [](size_t i) { return 20.0f * static_cast<float>(i) + 0.5f; };  // far apart
    open([&](Scene& s) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Object& o = s.createObject("Small");
            o.setLayer(kLayer);
            o.setPosition({0.95f, rowOf(i), 0});  // near its cell's right edge
            grown.push_back(&Collider::box(o, {0.9f, 0.9f}));
        }
        for (int i = 0; i < 40; ++i) {  // enough on the layer that a question walks its cells
            Object& o = s.createObject("Far");
            o.setLayer(kLayer);
            o.setPosition({-30.0f - static_cast<float>(i), 0, 0});
            Collider::box(o, {0.4f, 0.4f});
        }
    });
    frames(1, Engine::kFixedStep);
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].grow(*grown[i]);
        // The growth and a small move fall in the same step, so the step must not treat the
        // collider as merely moved within its cell.
        grown[i]->object().setPosition({0.96f, rowOf(i), 0});  // still in its cell
    }
    frames(1, Engine::kFixedStep);
    for (size_t i = 0; i < std::size(cases); ++i) {
        grown[i]->object().setPosition({0.97f, rowOf(i), 0});  // and again, the shape as it was
        const Vec2 reached{cases[i].reached, rowOf(i)};
        // The whole list is compared, so the collider must be found, found once, and be the only
        // one. The nearest search is put to the same place because it has to reach the grown shape
        // too.
        EXPECT_EQ(scene().physics().overlapCircle(reached, 0.02f, 1u << kLayer), std::vector<Collider*>{grown[i]}) << cases[i].what;
        NearestFind nearest(reached);
        scene().physics().searchCircle(reached, 0.02f, 1u << kLayer, nearest);
        EXPECT_EQ(nearest.found, grown[i]) << cases[i].what;
    }
}

}  // namespace
}  // namespace dw::engine::test

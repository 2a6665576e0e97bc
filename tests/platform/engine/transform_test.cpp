// Where an object stands in the world: a world position set under a parent is the one read
// back, bit for bit as the object's own axes give it, and the objects beneath follow.
#include <bit>
#include <cstdint>

#include "EngineHarness.h"

namespace dw::engine::test {
namespace {

class TransformTest : public EngineTest {};

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

struct ParentCase {
    const char* name;
    Vec3 position;
    Vec3 scale;
    float rotation;
    Vec3 childAt;  ///< world position given to the child
};

// The world frame as worked out afresh from the object's own transform and its parents'.
struct Frame {
    Vec3 position, scale;
    float rotation;
};
Frame frameOf(const Object& o) { return {o.position(), o.lossyScale(), o.rotation()}; }

void expectSameBits(const Frame& a, const Frame& b, const char* name) {
    EXPECT_EQ(bits(a.position.x), bits(b.position.x)) << name;
    EXPECT_EQ(bits(a.position.y), bits(b.position.y)) << name;
    EXPECT_EQ(bits(a.position.z), bits(b.position.z)) << name;
    EXPECT_EQ(bits(a.scale.x), bits(b.scale.x)) << name;
    EXPECT_EQ(bits(a.scale.y), bits(b.scale.y)) << name;
    EXPECT_EQ(bits(a.scale.z), bits(b.scale.z)) << name;
    EXPECT_EQ(bits(a.rotation), bits(b.rotation)) << name;
}

TEST_F(TransformTest, APositionSetUnderAParentReadsAsItsOwnTransformPlacesIt) {
    const ParentCase cases[] = {
        {"still", {0, 0, 0}, {1, 1, 1}, 0, {1.5f, -2.25f, 0}},
        {"at negative zeros", {-0.0f, -0.0f, -0.0f}, {1, 1, 1}, -0.0f, {-0.0f, 0.0f, -0.0f}},
        {"moved", {3.3f, -7.1f, 0.5f}, {1, 1, 1}, 0, {0.1f, 0.2f, 0.3f}},
        {"scaled", {1, 2, 0}, {2.5f, 0.3f, 1}, 0, {-4.7f, 9.9f, 0}},
        {"turned", {0.7f, -0.2f, 0}, {1, 1, 1}, 33, {2.2f, 1.1f, 0}},
        {"scaled and turned", {-1, 4, 0}, {1.7f, 0.6f, 2}, -140, {5.5f, -3.3f, 1}},
        {"flattened", {2, 2, 0}, {0, 1, 1}, 0, {9, 1, 0}},
    };
    open([&](Scene& s) {
        for (const ParentCase& c : cases) {
            Object& parent = s.createObject("Parent");
            parent.transform().localPosition = c.position;
            parent.transform().localScale = c.scale;
            parent.transform().localRotation = c.rotation;
            Object& child = s.createObject("Child", &parent);
            child.transform().localScale = {1.25f, 0.75f, 1};
            child.transform().localRotation = 12;
            child.setPosition(c.childAt);
            const Frame set = frameOf(child);
            child.transform();  // forgets the child's place: the next question works it out again
            expectSameBits(set, frameOf(child), c.name);
        }
    });
}

TEST_F(TransformTest, ObjectsBeneathAMovedObjectFollowIt) {
    open([&](Scene& s) {
        Object& top = s.createObject("Top");
        Object& middle = s.createObject("Middle", &top);
        Object& bottom = s.createObject("Bottom", &middle);
        bottom.transform().localPosition = {1, 0, 0};
        middle.transform().localScale = {2, 2, 1};
        EXPECT_FLOAT_EQ(bottom.position().x, 2);  // asked once, so it is remembered

        middle.setPosition({10, 5, 0});
        EXPECT_FLOAT_EQ(middle.position().x, 10);
        EXPECT_FLOAT_EQ(bottom.position().x, 12);
        EXPECT_FLOAT_EQ(bottom.position().y, 5);

        top.setPosition({-1, -1, 0});
        EXPECT_FLOAT_EQ(middle.position().x, 9);
        EXPECT_FLOAT_EQ(bottom.position().x, 11);
        EXPECT_FLOAT_EQ(bottom.position().y, 4);
    });
}

}  // namespace
}  // namespace dw::engine::test

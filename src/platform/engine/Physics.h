#pragma once
// 2D physics on Box2D: box and circle colliders on an object's layer, trigger-enter
// reactions on both objects, and a point query. Objects are moved by the game, not by
// forces: every collider follows its object's transform (and its shape, size and scale),
// and Box2D finds the contacts.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class b2World;
class b2Body;
class b2Fixture;

namespace dw::engine {

class Collider : public Component {
    DW_COMPONENT(Collider)
public:
    enum class Shape { Box, Circle };

    static Collider& box(Object& object, Vec2 size, bool trigger = false);
    static Collider& circle(Object& object, float radius, bool trigger = false);

    Shape shape = Shape::Box;
    Vec2 size{1, 1};      ///< box size, world units, before the object's scale
    float radius = 0.5f;  ///< circle radius, world units, before the object's scale
    Vec2 offset{};
    bool isTrigger = false;

    bool isLive() const { return body_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void reflect(Reflection& r) override;

private:
    friend class Physics;
    /// What the body's fixture was built from; a change rebuilds it.
    struct Geometry {
        Shape shape;
        Vec2 size;
        float radius;
        Vec2 offset;
        Vec2 scale;
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    Geometry currentGeometry() const;
    b2Body* body_ = nullptr;
    Geometry built_{};
    unsigned long long serial_ = 0;  ///< joining order: the earlier of a pair is told first
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The collider under a world point (a ray of zero length), if any; layerMask selects layers.
    Collider* overlapPoint(Vec2 world, unsigned layerMask = ~0u);
    /// Every live collider whose shape overlaps the circle.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius, unsigned layerMask = ~0u);

private:
    // Stepped by the engine's frame; colliders join and leave as they are enabled.
    friend class Engine;
    friend class Collider;
    void add(Collider& collider);
    void remove(Collider& collider);
    /// One physics step: colliders follow their objects, then trigger-enter reactions run,
    /// the collider that joined the world first being told first. A collider hidden by an
    /// earlier reaction hears nothing more.
    void step(float seconds);

    void follow(Collider& collider);
    void followAll();
    void buildFixture(Collider& collider);
    class ContactListener;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> listener_;
    std::vector<Collider*> colliders_;
    unsigned long long joined_ = 0;
    bool newContacts_ = false;  ///< a body was placed or made since the pairs were last found
};

}  // namespace dw::engine

#include "platform/engine/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <numbers>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::engine {

namespace {
Collider* colliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }
bool onLayer(const Collider& c, unsigned mask) { return (mask >> (c.object().layer() & 31)) & 1u; }
}  // namespace

class Physics::ContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        began.emplace_back(colliderOf(contact->GetFixtureA()), colliderOf(contact->GetFixtureB()));
    }
    std::vector<std::pair<Collider*, Collider*>> began;
};

Collider& Collider::box(Object& object, Vec2 size, bool trigger) {
    auto& c = object.addComponent<Collider>();
    c.shape = Shape::Box;
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

Collider& Collider::circle(Object& object, float radius, bool trigger) {
    auto& c = object.addComponent<Collider>();
    c.shape = Shape::Circle;
    c.radius = radius;
    c.isTrigger = trigger;
    return c;
}

void Collider::onEnable() { scene().physics().add(*this); }
void Collider::onDisable() { scene().physics().remove(*this); }
void Collider::reflect(Reflection& r) { r.field("isTrigger", &isTrigger); }

Physics::Physics() : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<ContactListener>()) {
    world_->SetContactListener(listener_.get());
}

Physics::~Physics() {
    for (Collider* c : colliders_) c->body_ = nullptr;
}

void Physics::add(Collider& collider) {
    if (collider.body_) return;
    Vec3 p = collider.object().position();
    Vec3 s = collider.object().lossyScale();
    b2BodyDef def;
    def.type = b2_dynamicBody;  // contacts need a dynamic body; sensors keep it from being pushed
    def.position.Set(p.x, p.y);
    def.angle = collider.object().rotation() * std::numbers::pi_v<float> / 180.0f;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.allowSleep = false;
    b2Body* body = world_->CreateBody(&def);

    b2FixtureDef fixture;
    fixture.isSensor = true;
    fixture.density = 1;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    b2PolygonShape box;
    b2CircleShape circle;
    float sx = std::max(std::abs(s.x), 1e-4f), sy = std::max(std::abs(s.y), 1e-4f);
    b2Vec2 offset(collider.offset.x * sx, collider.offset.y * sy);
    if (collider.shape == Collider::Shape::Box) {
        box.SetAsBox(collider.size.x * sx / 2, collider.size.y * sy / 2, offset, 0);
        fixture.shape = &box;
    } else {
        circle.m_radius = collider.radius * std::max(sx, sy);
        circle.m_p = offset;
        fixture.shape = &circle;
    }
    body->CreateFixture(&fixture);
    collider.body_ = body;
    colliders_.push_back(&collider);
}

void Physics::remove(Collider& collider) {
    if (!collider.body_) return;
    world_->DestroyBody(collider.body_);
    collider.body_ = nullptr;
    std::erase(colliders_, &collider);
}

void Physics::follow(Collider& collider) {
    Vec3 p = collider.object().position();
    float angle = collider.object().rotation() * std::numbers::pi_v<float> / 180.0f;
    const b2Vec2& at = collider.body_->GetPosition();
    if (at.x == p.x && at.y == p.y && collider.body_->GetAngle() == angle) return;
    collider.body_->SetTransform(b2Vec2(p.x, p.y), angle);
}

void Physics::step(float seconds) {
    for (Collider* c : colliders_) follow(*c);
    world_->Step(seconds, 1, 1);
    auto began = std::move(listener_->began);
    listener_->began.clear();
    for (auto [a, b] : began) {
        if (!a->isTrigger && !b->isTrigger) continue;
        auto tell = [](Collider& self, Collider& other) {
            if (!self.isLive() || !other.isLive()) return;
            const auto& components = self.object().components();
            for (size_t i = 0; i < components.size(); ++i)
                if (components[i]->hasStarted() && self.isLive()) components[i]->onTriggerEnter(other);
        };
        tell(*a, *b);
        tell(*b, *a);
    }
}

Collider* Physics::overlapPoint(Vec2 world, unsigned layerMask) {
    for (Collider* c : colliders_) follow(*c);
    struct Query : b2QueryCallback {
        b2Vec2 point;
        unsigned mask;
        Collider* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider* c = colliderOf(fixture);
            if (!fixture->TestPoint(point) || !onLayer(*c, mask)) return true;
            found = c;
            return false;
        }
    } query;
    query.point = b2Vec2(world.x, world.y);
    query.mask = layerMask;
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(0.001f, 0.001f);
    box.upperBound = query.point + b2Vec2(0.001f, 0.001f);
    world_->QueryAABB(&query, box);
    return query.found;
}

std::vector<Collider*> Physics::overlapCircle(Vec2 center, float radius, unsigned layerMask) {
    std::vector<Collider*> found;
    for (Collider* c : colliders_) {
        if (!onLayer(*c, layerMask)) continue;
        Vec3 p = c->object().position();
        if ((Vec2{p.x, p.y} - center).length() <= radius) found.push_back(c);
    }
    return found;
}

}  // namespace dw::engine

#include "platform/engine/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::engine {

namespace {
constexpr float kMinScale = 1e-4f;  // a flattened object keeps a sliver of a shape

Collider* colliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }
int layerOf(const Collider& c) { return c.object().layer() & 31; }
bool onLayer(const Collider& c, unsigned mask) { return (mask >> layerOf(c)) & 1u; }
float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

/// Whether a circle overlaps a fixture's shape, answered directly where the answer is clear
/// by far more than any rounding; a shape near the circle's edge (or of another kind) has no
/// answer here and takes Box2D's own exact test, so both always agree.
std::optional<bool> plainlyOverlaps(const b2Fixture& fixture, const b2Transform& at, b2Vec2 center, float radius) {
    constexpr float kSure = 1e-3f;  // world units; Box2D's distances are good to about 1e-6
    const b2Shape& shape = *fixture.GetShape();
    float apart = 0;  // from the circle's centre to the shape's core (its skin is the shape's radius)
    if (shape.GetType() == b2Shape::e_circle) {
        apart = (b2Mul(at, static_cast<const b2CircleShape&>(shape).m_p) - center).Length();
    } else if (shape.GetType() == b2Shape::e_polygon && static_cast<const b2PolygonShape&>(shape).m_count == 4) {
        // The boxes are built square to their bodies: in the body's frame they are their own bounds.
        const auto& box = static_cast<const b2PolygonShape&>(shape);
        b2Vec2 low = box.m_vertices[0], high = box.m_vertices[0];
        for (int i = 1; i < 4; ++i) {
            low = b2Min(low, box.m_vertices[i]);
            high = b2Max(high, box.m_vertices[i]);
        }
        b2Vec2 local = b2MulT(at, center);
        b2Vec2 outside(std::max({low.x - local.x, local.x - high.x, 0.0f}), std::max({low.y - local.y, local.y - high.y, 0.0f}));
        apart = outside.Length();
    } else {
        return std::nullopt;
    }
    const float touching = shape.m_radius + radius;
    if (apart < touching - kSure) return true;
    if (apart > touching + kSure) return false;
    return std::nullopt;
}

b2CircleShape probeOf(float radius) {
    b2CircleShape probe;
    probe.m_radius = std::max(radius, 0.0f);
    return probe;
}

b2Transform placeOf(Vec2 center) {
    b2Transform at;
    at.Set(b2Vec2(center.x, center.y), 0);
    return at;
}
}  // namespace

// Only pairs that may react become contacts: a trigger in them, on layers that meet.
class Physics::ContactListener : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactListener(const Physics& physics) : physics_(physics) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return physics_.reacts(*colliderOf(a), *colliderOf(b)); }
    void BeginContact(b2Contact* contact) override {
        began.emplace_back(colliderOf(contact->GetFixtureA()), colliderOf(contact->GetFixtureB()));
    }
    std::vector<std::pair<Collider*, Collider*>> began;

private:
    const Physics& physics_;
};

Collider& Collider::box(Object& object, Vec2 size, bool trigger) {
    auto& c = object.addComponent<Collider>();
    c.shape_ = Shape::Box;
    c.isTrigger = trigger;
    c.setSize(size);
    return c;
}

Collider& Collider::circle(Object& object, float radius, bool trigger) {
    auto& c = object.addComponent<Collider>();
    c.shape_ = Shape::Circle;
    c.isTrigger = trigger;
    c.setRadius(radius);
    return c;
}

void Collider::setSize(Vec2 size) {
    size_ = size;
    reshaped();
}

void Collider::setRadius(float radius) {
    radius_ = radius;
    reshaped();
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    reshaped();
}

void Collider::reshaped() {
    if (isLive()) scene().physics().noteMoved(*this);
}

void Collider::onEnable() { scene().physics().add(*this); }
void Collider::onDisable() { scene().physics().remove(*this); }
void Collider::reflect(Reflection& r) { r.field("isTrigger", &isTrigger); }

Collider::Geometry Collider::currentGeometry() const {
    Vec3 s = object().lossyScale();
    return {shape_, size_, radius_, offset_, {std::max(std::abs(s.x), kMinScale), std::max(std::abs(s.y), kMinScale)}};
}

Physics::Physics() : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<ContactListener>(*this)) {
    meets_.fill(~0u);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetContinuousPhysics(false);  // bodies are placed, never swept: nothing to catch between steps
}

Physics::~Physics() {
    for (Collider* c : colliders_) {
        c->body_ = nullptr;
        c->moved_ = false;
        c->object().liveColliders_.clear();
    }
}

void Physics::add(Collider& collider) {
    if (collider.body_) return;
    Vec3 p = collider.object().position();
    b2BodyDef def;
    def.type = b2_dynamicBody;  // contacts need a dynamic body; sensors keep it from being pushed
    def.position.Set(p.x, p.y);
    def.angle = radians(collider.object().rotation());
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.allowSleep = false;
    collider.body_ = world_->CreateBody(&def);
    buildFixture(collider);
    collider.serial_ = ++joined_;
    colliders_.push_back(&collider);
    collider.object().liveColliders_.push_back(&collider);
    list(collider);
}

bool Physics::joinedEarlier(const Collider* a, const Collider* b) { return a->serial_ < b->serial_; }

void Physics::list(Collider& collider) {
    collider.listedOn_ = layerOf(collider);
    auto& listed = onLayer_[static_cast<size_t>(collider.listedOn_)];
    listed.insert(std::upper_bound(listed.begin(), listed.end(), &collider, joinedEarlier), &collider);
    occupiedLayers_ |= 1u << collider.listedOn_;
}

void Physics::unlist(Collider& collider) {
    auto& listed = onLayer_[static_cast<size_t>(collider.listedOn_)];
    std::erase(listed, &collider);
    if (listed.empty()) occupiedLayers_ &= ~(1u << collider.listedOn_);
}

void Physics::relayer(Collider& collider) {
    if (!collider.body_ || collider.listedOn_ == layerOf(collider)) return;
    const int was = collider.listedOn_;
    unlist(collider);
    list(collider);
    if (collider.moved_) movedLayers_ |= 1u << collider.listedOn_;
    // Its pairs were chosen by its old layer: they are chosen again.
    if (meets_[static_cast<size_t>(was)] != meets_[static_cast<size_t>(collider.listedOn_)]) {
        collider.body_->GetFixtureList()->Refilter();
        newContacts_ = true;
    }
}

bool Physics::reacts(const Collider& a, const Collider& b) const {
    return (a.isTrigger || b.isTrigger) && layersMeet(layerOf(a), layerOf(b));
}

void Physics::setLayersMeet(int layerA, int layerB, bool meet) {
    const auto a = static_cast<size_t>(layerA & 31), b = static_cast<size_t>(layerB & 31);
    const unsigned before = meets_[a];
    if (meet) {
        meets_[a] |= 1u << b;
        meets_[b] |= 1u << a;
    } else {
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    }
    if (meets_[a] != before) refilter((1u << a) | (1u << b));
}

void Physics::refilter(unsigned layerMask) {
    for (Collider* c : colliders_)
        if (onLayer(*c, layerMask)) c->body_->GetFixtureList()->Refilter();
    newContacts_ = true;
}

void Physics::buildFixture(Collider& collider) {
    if (b2Fixture* old = collider.body_->GetFixtureList()) collider.body_->DestroyFixture(old);
    Collider::Geometry g = collider.currentGeometry();
    b2FixtureDef fixture;
    fixture.isSensor = true;
    fixture.density = 1;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    b2PolygonShape box;
    b2CircleShape circle;
    b2Vec2 offset(g.offset.x * g.scale.x, g.offset.y * g.scale.y);
    if (g.shape == Collider::Shape::Box) {
        box.SetAsBox(std::max(std::abs(g.size.x) * g.scale.x / 2, kMinScale),
                     std::max(std::abs(g.size.y) * g.scale.y / 2, kMinScale), offset, 0);
        fixture.shape = &box;
    } else {
        circle.m_radius = std::max(std::abs(g.radius) * std::max(g.scale.x, g.scale.y), kMinScale);
        circle.m_p = offset;
        fixture.shape = &circle;
    }
    collider.body_->CreateFixture(&fixture);
    collider.built_ = g;
    newContacts_ = true;
}

void Physics::remove(Collider& collider) {
    if (!collider.body_) return;
    world_->DestroyBody(collider.body_);
    collider.body_ = nullptr;
    std::erase(colliders_, &collider);
    std::erase(collider.object().liveColliders_, &collider);
    unlist(collider);
    if (std::exchange(collider.moved_, false)) std::erase(moved_, &collider);
}

void Physics::noteMoved(Collider& collider) {
    if (collider.moved_) return;
    collider.moved_ = true;
    moved_.push_back(&collider);
    movedLayers_ |= 1u << layerOf(collider);
}

void Physics::followMoved(unsigned layerMask) {
    if (!(movedLayers_ & layerMask)) return;
    std::sort(moved_.begin(), moved_.end(), joinedEarlier);
    size_t kept = 0;
    movedLayers_ = 0;
    for (Collider* c : moved_) {
        if (!onLayer(*c, layerMask)) {
            moved_[kept++] = c;
            movedLayers_ |= 1u << layerOf(*c);
            continue;
        }
        c->moved_ = false;
        follow(*c);
    }
    moved_.resize(kept);
}

void Physics::follow(Collider& collider) {
    if (!(collider.currentGeometry() == collider.built_)) buildFixture(collider);
    Vec3 p = collider.object().position();
    float angle = radians(collider.object().rotation());
    const b2Vec2& at = collider.body_->GetPosition();
    if (at.x == p.x && at.y == p.y && collider.body_->GetAngle() == angle) return;
    collider.body_->SetTransform(b2Vec2(p.x, p.y), angle);
    newContacts_ = true;
}

void Physics::step(float /*seconds: nothing moves by itself*/) {
    followMoved(~0u);
    // What Box2D's world step does for bodies that never move by themselves: find the pairs
    // that placed or new bodies make, update the contacts (telling which ones began), and
    // find the pairs again as its solver would after integrating. Solving the islands
    // would move nothing here, so it is left out.
    auto& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
    if (std::exchange(newContacts_, false)) contacts.FindNewContacts();
    contacts.Collide();
    contacts.FindNewContacts();
    telling_.clear();
    std::swap(telling_, listener_->began);
    // Box2D finds contacts in the order of its tree, which depends on how bodies happened to
    // move; the game hears them in the order the colliders joined, the same on any broadphase.
    for (auto& [a, b] : telling_)
        if (b->serial_ < a->serial_) std::swap(a, b);
    std::sort(telling_.begin(), telling_.end(), [](const auto& x, const auto& y) {
        return std::pair(x.first->serial_, x.second->serial_) < std::pair(y.first->serial_, y.second->serial_);
    });
    auto tell = [](Collider& self, Collider& other) {
        const auto& components = self.object().components();
        for (size_t i = 0; i < components.size(); ++i)
            if (self.isLive() && other.isLive() && components[i]->hasStarted()) components[i]->onTriggerEnter(other);
    };
    for (auto [a, b] : telling_) {
        // Reactions may have hidden either side since the step: a hidden one is out of the world.
        if (!a->isLive() || !b->isLive() || !reacts(*a, *b)) continue;
        tell(*a, *b);
        tell(*b, *a);
    }
}

Collider* Physics::overlapPoint(Vec2 world, unsigned layerMask) {
    followMoved(~0u);
    struct Query : b2QueryCallback {
        b2Vec2 point;
        unsigned mask;
        Collider* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider* c = colliderOf(fixture);
            if (!fixture->TestPoint(point) || !onLayer(*c, mask)) return true;
            // Several under the point: the one that joined first, so the answer is repeatable.
            if (!found || c->serial_ < found->serial_) found = c;
            return true;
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
    overlapCircle(center, radius, layerMask, found);
    return found;
}

void Physics::overlapCircle(Vec2 center, float radius, unsigned layerMask, std::vector<Collider*>& found) {
    found.clear();
    layerMask &= occupiedLayers_;
    if (!layerMask) return;
    followMoved(layerMask);  // only the colliders asked about need to be where their objects are
    const b2CircleShape probe = probeOf(radius);
    const b2Transform at = placeOf(center);
    int layersFound = 0;
    for (unsigned layers = layerMask; layers; layers &= layers - 1) {
        const size_t before = found.size();
        for (Collider* c : onLayer_[static_cast<size_t>(std::countr_zero(layers))])
            if (touches(*c, probe, at)) found.push_back(c);
        if (found.size() > before) ++layersFound;
    }
    if (layersFound > 1) std::sort(found.begin(), found.end(), joinedEarlier);  // in the order they joined
}

bool Physics::overlapsCircle(Collider& collider, Vec2 center, float radius) {
    if (!collider.body_) return false;
    followMoved(1u << layerOf(collider));
    return touches(collider, probeOf(radius), placeOf(center));
}

bool Physics::touches(const Collider& collider, const b2CircleShape& probe, const b2Transform& at) {
    // A shape whose box lies this far clear of the circle's cannot touch it, however the exact
    // test rounds; the boxes include the polygons' skin.
    constexpr float kClear = 1e-4f;
    const float reach = probe.m_radius + kClear;
    const b2Fixture& fixture = *collider.body_->GetFixtureList();
    const b2AABB& box = fixture.GetAABB(0);
    if (box.lowerBound.x > at.p.x + reach || box.upperBound.x < at.p.x - reach || box.lowerBound.y > at.p.y + reach ||
        box.upperBound.y < at.p.y - reach)
        return false;
    const b2Transform& placed = collider.body_->GetTransform();
    std::optional<bool> plain = plainlyOverlaps(fixture, placed, at.p, probe.m_radius);
    return plain ? *plain : b2TestOverlap(fixture.GetShape(), 0, &probe, 0, placed, at);
}

}  // namespace dw::engine

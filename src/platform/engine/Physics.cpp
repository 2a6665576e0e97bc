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
    auto tell = [](Collider& self, Collider& other) {
        const auto& components = self.object().components();
        for (size_t i = 0; i < components.size(); ++i)
            if (self.isLive() && other.isLive() && components[i]->hasStarted()) components[i]->onTriggerEnter(other);
    };
    for (auto [a, b] : telling_) {
        // Reactions may have hidden either side since the step: a hidden one is out of the world.
        if (!a->isLive() || !b->isLive() || !reacts(*a, *b)) continue;
        if (b->serial_ < a->serial_) std::swap(a, b);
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
    b2CircleShape probe;
    probe.m_radius = std::max(radius, 0.0f);
    b2Transform at;
    at.Set(b2Vec2(center.x, center.y), 0);
    // A shape whose box lies this far clear of the circle's cannot touch it, however the exact
    // test rounds; the boxes include the polygons' skin.
    constexpr float kClear = 1e-4f;
    const float reach = probe.m_radius + kClear;
    int layersFound = 0;
    for (unsigned layers = layerMask; layers; layers &= layers - 1) {
        const size_t before = found.size();
        for (Collider* c : onLayer_[static_cast<size_t>(std::countr_zero(layers))]) {
            b2Fixture* fixture = c->body_->GetFixtureList();
            const b2AABB& box = fixture->GetAABB(0);
            if (box.lowerBound.x > center.x + reach || box.upperBound.x < center.x - reach ||
                box.lowerBound.y > center.y + reach || box.upperBound.y < center.y - reach)
                continue;
            if (b2TestOverlap(fixture->GetShape(), 0, &probe, 0, c->body_->GetTransform(), at)) found.push_back(c);
        }
        if (found.size() > before) ++layersFound;
    }
    if (layersFound > 1) std::sort(found.begin(), found.end(), joinedEarlier);  // in the order they joined
}

}  // namespace dw::engine

#include "platform/engine/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::engine {

namespace {
constexpr float kMinScale = 1e-4f;  // a flattened object keeps a sliver of a shape

int layerOf(const Collider& c) { return c.object().layer() & 31; }
bool onLayer(const Collider& c, unsigned mask) { return (mask >> layerOf(c)) & 1u; }
float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

/// Whether a circle's box lies so far clear of a shape's box that the two cannot touch,
/// however the exact test rounds (the boxes include the polygons' skin).
bool plainlyClear(const b2AABB& box, b2Vec2 center, float radius) {
    const float reach = radius + Physics::kClearOfBox;
    return box.lowerBound.x > center.x + reach || box.upperBound.x < center.x - reach || box.lowerBound.y > center.y + reach ||
           box.upperBound.y < center.y - reach;
}

/// Whether two shapes' boxes lie so far apart that the shapes cannot touch: Box2D's test
/// counts shapes within about 1e-6 of each other as touching, however it rounds.
bool plainlyApart(const b2AABB& a, const b2AABB& b) {
    constexpr float kClear = 1e-3f;
    return a.lowerBound.x > b.upperBound.x + kClear || b.lowerBound.x > a.upperBound.x + kClear ||
           a.lowerBound.y > b.upperBound.y + kClear || b.lowerBound.y > a.upperBound.y + kClear;
}

b2CircleShape probeOf(float radius) {
    b2CircleShape probe;
    probe.m_radius = std::max(radius, 0.0f);
    return probe;
}

// The grid: cells of one world unit (so a cell's number is the exact floor of a position),
// holding colliders whose shapes lie within half a cell of their objects; at most this many
// cells a side, so a far-flung object cannot make it huge.
constexpr float kCell = 1.0f;
constexpr float kSmall = 0.5f;
constexpr int kMostCells = 512;
constexpr int kGrowth = 8;  // cells added around the one that did not fit
constexpr float kFarthest = 1e6f;
// A shape within this much of half a cell from its object stands small wherever its object
// stands within kSurelyNear of the origin: its box there rounds by far less than the margin.
constexpr float kSurelySmall = kSmall - 1.0f / 64;
constexpr int kSurelyNear = 4096;

[[gnu::always_inline]] inline bool standsSmall(b2Vec2 at, const b2AABB& bounds) {
    return std::abs(at.x) < kFarthest && std::abs(at.y) < kFarthest && bounds.lowerBound.x >= at.x - kSmall &&
           bounds.lowerBound.y >= at.y - kSmall && bounds.upperBound.x <= at.x + kSmall && bounds.upperBound.y <= at.y + kSmall;
}

// The floor of the coordinate in cells, as std::floor gives it: truncation is exact this
// near, and one less for a negative coordinate between whole numbers (std::floor is a long
// sequence without the processor's rounding instruction, and pair searches ask four a layer).
int cellNumber(float coordinate) {
    const float cells = std::clamp(coordinate, -kFarthest, kFarthest) / kCell;
    const int truncated = static_cast<int>(cells);
    return cells < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

/// Whether a coordinate of an object standing small has `cell` for its cell number: as the
/// cells are one unit across, their edges are whole numbers, exact as floats this near.
static_assert(kCell == 1.0f, "inCell takes the cells' edges for whole numbers");
bool inCell(int cell, float coordinate) { return static_cast<float>(cell) <= coordinate && coordinate < static_cast<float>(cell + 1); }

// Whether every object standing in cell (x, y) lies farther from `center` than a search
// settled within `settled` cares about (the test of Physics::searchCircle's offer, with a
// margin for rounding): the cell's edges are as near as its objects can be.
bool plainlyFartherThan(int x, int y, b2Vec2 center, float settled) {
    const float wanted = settled * (1 + 1e-5f) + 1e-4f;
    const float dx = std::max({0.0f, static_cast<float>(x) * kCell - center.x, center.x - static_cast<float>(x + 1) * kCell});
    const float dy = std::max({0.0f, static_cast<float>(y) * kCell - center.y, center.y - static_cast<float>(y + 1) * kCell});
    const float margin = wanted * 1.001f;
    return dx > wanted || dy > wanted || dx * dx + dy * dy > margin * margin;
}

/// The first of the placed colliders from `from` on whose object lies within `within` of
/// `center` (or `end`). A cell of a crowd holds many that lie farther: a tight loop with one
/// branch, seldom taken, turns them away faster than tests one after the other.
template <class Placed>
const Placed* firstWithin(const Placed* from, const Placed* end, b2Vec2 center, float within) {
    const float withinSquared = within * within;
    for (; from != end; ++from) {
        const float dx = from->x - center.x, dy = from->y - center.y;
        if (dx * dx + dy * dy <= withinSquared) return from;
    }
    return end;
}

b2Transform placeOf(Vec2 center) {
    b2Transform at;
    at.p.Set(center.x, center.y);
    at.q.SetIdentity();  // the rotation by 0, as Box2D's own sine and cosine give it
    return at;
}
}  // namespace

/// A live collider in the world: the shape built from its geometry, where it stands (as
/// Box2D would place a body at its object's position and turn), the box around the shape
/// there, and the colliders it touched at the last step.
struct Collider::Body {
    b2PolygonShape box;
    b2CircleShape circle;
    bool isCircle = false;
    b2Transform at{b2Vec2(0, 0), b2Rot(0)};
    float angle = 0;  ///< radians, the angle `at` is turned by
    b2AABB bounds;
    b2Vec2 low{0, 0}, high{0, 0};     ///< a box's corners in its body's frame (boxes are built square to their bodies)
    std::vector<Collider*> touching;  ///< each pair is listed on both sides
    /// Its box lies within half a cell of its position, not turned, wherever that is near the
    /// origin: a move within its cell keeps it there without a look at the box.
    bool smallUnturned = false;

    const b2Shape& shape() const { return isCircle ? static_cast<const b2Shape&>(circle) : box; }
    void place(b2Vec2 position, float turn) {
        // Most objects never turn: the rotation is worked out only when the angle changes.
        if (std::bit_cast<std::uint32_t>(turn) != std::bit_cast<std::uint32_t>(angle)) {
            at.q.Set(turn);
            angle = turn;
        }
        at.p = position;
        if (angle != 0) {
            shape().ComputeAABB(&bounds, at, 0);
            return;
        }
        // Not turned: the box is the shape's own corners moved, as Box2D works it out.
        const b2Vec2 skin(shape().m_radius, shape().m_radius);
        const b2Vec2 from = isCircle ? circle.m_p : low, to = isCircle ? circle.m_p : high;
        bounds.lowerBound = position + from - skin;
        bounds.upperBound = position + to + skin;
    }

    /// Sets smallUnturned for the shape as it is built (never for one not a number).
    void judgeSmall() {
        const float within = kSurelySmall - shape().m_radius;  // how far from its position the shape's core may reach
        const b2Vec2 from = isCircle ? circle.m_p : low, to = isCircle ? circle.m_p : high;
        smallUnturned = -from.x <= within && -from.y <= within && to.x <= within && to.y <= within;
    }

    /// Whether a circle overlaps the shape, answered directly where the answer is clear by
    /// far more than any rounding; a shape near the circle's edge has no answer here and
    /// takes Box2D's own exact test, so both always agree.
    std::optional<bool> plainlyOverlaps(b2Vec2 center, float radius) const {
        constexpr float kSure = 1e-3f;  // world units; Box2D's distances are good to about 1e-6
        float apart = 0;                // from the circle's centre to the shape's core (its skin is the shape's radius)
        if (isCircle) {
            apart = (b2Mul(at, circle.m_p) - center).Length();
        } else {
            b2Vec2 local = b2MulT(at, center);
            b2Vec2 outside(std::max({low.x - local.x, local.x - high.x, 0.0f}), std::max({low.y - local.y, local.y - high.y, 0.0f}));
            apart = outside.Length();
        }
        const float edge = shape().m_radius + radius;  // how far apart they just touch
        if (apart < edge - kSure) return true;
        if (apart > edge + kSure) return false;
        return std::nullopt;
    }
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

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::reshaped() {
    resized_ = true;
    if (isLive()) scene().physics().noteMoved(*this);
}

void Collider::onEnable() { scene().physics().add(*this); }
void Collider::onDisable() { scene().physics().remove(*this); }
void Collider::reflect(Reflection& r) { r.field("isTrigger", &isTrigger); }

Vec2 Collider::shapeScale() const {
    Vec3 s = object().lossyScale();
    return {std::max(std::abs(s.x), kMinScale), std::max(std::abs(s.y), kMinScale)};
}

Collider::Geometry Collider::currentGeometry() const { return {shape_, size_, radius_, offset_, shapeScale()}; }

Physics::Physics() { meets_.fill(~0u); }

Physics::~Physics() {
    for (const auto& listed : onLayer_) {  // every live collider is on its layer's list
        for (Collider* c : listed) {
            c->body_.reset();
            c->moved_ = c->rechecked_ = false;
            c->object().liveColliders_.clear();
        }
    }
}

// Pooled objects join and leave all the time: a collider keeps its body's memory between its
// stays, and its list of pairs keeps its room.
std::unique_ptr<Collider::Body> Physics::takeBody(Collider& collider) {
    if (!collider.spare_) return std::make_unique<Collider::Body>();
    std::unique_ptr<Collider::Body> body = std::move(collider.spare_);
    // As a new one stands; build sets the shape it takes whole.
    body->isCircle = false;
    body->at = b2Transform(b2Vec2(0, 0), b2Rot(0));
    body->angle = 0;
    body->bounds = b2AABB{};
    body->low = body->high = b2Vec2(0, 0);
    body->smallUnturned = false;
    body->touching.clear();
    return body;
}

void Physics::add(Collider& collider) {
    if (collider.body_) return;
    collider.body_ = takeBody(collider);
    Vec3 p = collider.object().position();
    collider.body_->place(b2Vec2(p.x, p.y), radians(collider.object().rotation()));
    build(collider);
    collider.serial_ = ++joined_;
    collider.object().liveColliders_.push_back(&collider);
    list(collider);
}

bool Physics::joinedEarlier(const Collider* a, const Collider* b) { return a->serial_ < b->serial_; }

void Physics::list(Collider& collider) {
    collider.listedOn_ = layerOf(collider);
    auto& listed = onLayer_[static_cast<size_t>(collider.listedOn_)];
    listed.insert(std::upper_bound(listed.begin(), listed.end(), &collider, joinedEarlier), &collider);
    occupiedLayers_ |= 1u << collider.listedOn_;
    reboxed(collider.listedOn_);
    place(collider);
}

void Physics::unlist(Collider& collider) {
    unplace(collider);
    auto& listed = onLayer_[static_cast<size_t>(collider.listedOn_)];
    std::erase(listed, &collider);
    if (listed.empty()) occupiedLayers_ &= ~(1u << collider.listedOn_);
    reboxed(collider.listedOn_);
}

int Physics::cellFor(Collider& collider) {
    const Collider::Body& body = *collider.body_;
    if (!standsSmall(body.at.p, body.bounds)) return -1;
    Grid& grid = grids_[static_cast<size_t>(collider.listedOn_)];
    const int x = cellNumber(body.at.p.x), y = cellNumber(body.at.p.y);
    auto outside = [&] { return x < grid.left || y < grid.bottom || x >= grid.left + grid.width || y >= grid.bottom + grid.height; };
    if (outside()) {
        grow(grid, x, y);
        if (outside()) return -1;
    }
    collider.cellX_ = x;
    collider.cellY_ = y;
    if (std::abs(x) < kSurelyNear && std::abs(y) < kSurelyNear) {
        collider.stayLow_ = {static_cast<float>(x) * kCell, static_cast<float>(y) * kCell};
        collider.stayHigh_ = {static_cast<float>(x + 1) * kCell, static_cast<float>(y + 1) * kCell};
    }
    return (y - grid.bottom) * grid.width + (x - grid.left);
}

void Physics::grow(Grid& grid, int x, int y) {
    const bool empty = grid.width == 0;
    const int left = std::min(empty ? x : grid.left, x) - kGrowth, bottom = std::min(empty ? y : grid.bottom, y) - kGrowth;
    const int right = std::max(empty ? x : grid.left + grid.width - 1, x) + kGrowth;
    const int top = std::max(empty ? y : grid.bottom + grid.height - 1, y) + kGrowth;
    if (right - left + 1 > kMostCells || top - bottom + 1 > kMostCells) return;
    std::vector<std::vector<Placed>> cells(static_cast<size_t>((right - left + 1) * (top - bottom + 1)));
    const int width = right - left + 1;
    for (size_t i = 0; i < grid.cells.size(); ++i) {
        const int cx = grid.left + static_cast<int>(i) % grid.width, cy = grid.bottom + static_cast<int>(i) / grid.width;
        const int moved = (cy - bottom) * width + (cx - left);
        for (Placed& placed : grid.cells[i]) placed.collider->cell_ = moved;
        cells[static_cast<size_t>(moved)] = std::move(grid.cells[i]);
    }
    grid = {left, bottom, width, top - bottom + 1, std::move(cells), std::move(grid.large)};
}

void Physics::place(Collider& collider) {
    collider.stayLow_ = {1, 1};  // nowhere, unless cellFor finds it a cell near the origin
    collider.stayHigh_ = {0, 0};
    collider.cell_ = cellFor(collider);
    Grid& grid = grids_[static_cast<size_t>(collider.listedOn_)];
    auto& held = collider.cell_ < 0 ? grid.large : grid.cells[static_cast<size_t>(collider.cell_)];
    collider.slot_ = held.size();
    held.push_back(placedOf(collider));
}

Physics::Placed Physics::placedOf(Collider& collider) {
    const Collider::Body& body = *collider.body_;
    return {&collider, body.at.p.x, body.at.p.y, body.bounds.lowerBound.x, body.bounds.lowerBound.y, body.bounds.upperBound.x, body.bounds.upperBound.y};
}

void Physics::unplace(Collider& collider) {
    if (collider.cell_ == -2) return;
    Grid& grid = grids_[static_cast<size_t>(collider.listedOn_)];
    auto& held = collider.cell_ < 0 ? grid.large : grid.cells[static_cast<size_t>(collider.cell_)];
    held[collider.slot_] = held.back();
    held[collider.slot_].collider->slot_ = collider.slot_;
    held.pop_back();
    collider.cell_ = -2;
    collider.stayLow_ = {1, 1};
    collider.stayHigh_ = {0, 0};
}

void Physics::replace(Collider& collider) {
    if (collider.cell_ == -2) return;
    const Collider::Body& body = *collider.body_;
    // Most moves stay in the cell: its edges tell so without working out the cell's number.
    if (collider.cell_ >= 0 && inCell(collider.cellX_, body.at.p.x) && inCell(collider.cellY_, body.at.p.y) && standsSmall(body.at.p, body.bounds)) {
        grids_[static_cast<size_t>(collider.listedOn_)].cells[static_cast<size_t>(collider.cell_)][collider.slot_] = placedOf(collider);
        return;
    }
    unplace(collider);
    place(collider);
}

template <class Visit>
void Physics::forEachNear(int layer, b2Vec2 low, b2Vec2 high, Visit visit) {
    forEachNear(layer, boxOfLayer(layer), low, high, visit);
}

template <class Visit>
void Physics::forEachNear(int layer, const b2AABB& box, b2Vec2 low, b2Vec2 high, Visit visit) {
    const Grid& grid = grids_[static_cast<size_t>(layer)];
    for (size_t i = 0; i < grid.large.size(); ++i) visit(*grid.large[i].collider);
    if (grid.width == 0) return;
    // No collider of the layer stands outside its box: the cells past it are empty.
    low = b2Max(low, box.lowerBound);
    high = b2Min(high, box.upperBound);
    const int left = std::max(cellNumber(low.x - kSmall), grid.left), right = std::min(cellNumber(high.x + kSmall), grid.left + grid.width - 1);
    const int bottom = std::max(cellNumber(low.y - kSmall), grid.bottom), top = std::min(cellNumber(high.y + kSmall), grid.bottom + grid.height - 1);
    for (int y = bottom; y <= top; ++y)
        for (int x = left; x <= right; ++x)
            for (const Placed& placed : grid.cells[static_cast<size_t>(y - grid.bottom) * static_cast<size_t>(grid.width) + static_cast<size_t>(x - grid.left)])
                visit(*placed.collider);
}

void Physics::relayer(Collider& collider) {
    if (!collider.body_ || collider.listedOn_ == layerOf(collider)) return;
    const int was = collider.listedOn_;
    unlist(collider);
    list(collider);
    if (collider.moved_) movedLayers_ |= 1u << collider.listedOn_;
    // Its pairs were chosen by its old layer: they are chosen again.
    if (meets_[static_cast<size_t>(was)] != meets_[static_cast<size_t>(collider.listedOn_)]) recheck(collider);
}

bool Physics::reacts(const Collider& a, const Collider& b) const {
    return (a.isTrigger || b.isTrigger) && layersMeet(a.listedOn_, b.listedOn_);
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
    for (unsigned layers = layerMask & occupiedLayers_; layers; layers &= layers - 1)
        for (Collider* c : onLayer_[static_cast<size_t>(std::countr_zero(layers))]) recheck(*c);
}

void Physics::recheck(Collider& collider) {
    if (std::exchange(collider.rechecked_, true)) return;
    rechecked_.push_back(&collider);
}

void Physics::build(Collider& collider) {
    Collider::Body& body = *collider.body_;
    forgetPairs(collider);  // a new shape starts its contacts anew
    Collider::Geometry g = collider.currentGeometry();
    b2Vec2 offset(g.offset.x * g.scale.x, g.offset.y * g.scale.y);
    body.isCircle = g.shape == Collider::Shape::Circle;
    if (body.isCircle) {
        body.circle.m_radius = std::max(std::abs(g.radius) * std::max(g.scale.x, g.scale.y), kMinScale);
        body.circle.m_p = offset;
    } else {
        body.box.SetAsBox(std::max(std::abs(g.size.x) * g.scale.x / 2, kMinScale),
                          std::max(std::abs(g.size.y) * g.scale.y / 2, kMinScale), offset, 0);
        body.low = body.high = body.box.m_vertices[0];
        for (int i = 1; i < body.box.m_count; ++i) {
            body.low = b2Min(body.low, body.box.m_vertices[i]);
            body.high = b2Max(body.high, body.box.m_vertices[i]);
        }
    }
    collider.built_ = g;
    collider.resized_ = false;
    collider.rescaled_ = false;
    body.shape().ComputeAABB(&body.bounds, body.at, 0);
    body.judgeSmall();
    reboxed(collider.listedOn_);
    replace(collider);
    recheck(collider);
}

void Physics::forgetPairs(Collider& collider) {
    for (Collider* other : collider.body_->touching) std::erase(other->body_->touching, &collider);
    collider.body_->touching.clear();
}

void Physics::remove(Collider& collider) {
    if (!collider.body_) return;
    forgetPairs(collider);
    if (std::exchange(collider.rechecked_, false)) std::erase(rechecked_, &collider);
    collider.spare_ = std::move(collider.body_);
    std::erase(collider.object().liveColliders_, &collider);
    unlist(collider);
    if (std::exchange(collider.moved_, false)) std::erase(moved_, &collider);
}

// Inlined in its one caller's loop: most steps follow many colliders, each in a few steps.
[[gnu::always_inline]] inline void Physics::follow(Collider& collider) {
    // Only a new size, radius or offset, or a change of scale, can change the shape.
    if (collider.resized_ || collider.rescaled_) {
        const bool reshaped = collider.resized_ ? !(collider.currentGeometry() == collider.built_) : !(collider.shapeScale() == collider.built_.scale);
        collider.rescaled_ = false;
        if (reshaped) build(collider);
    }
    Collider::Body& body = *collider.body_;
    const Object::WorldFrame& world = collider.object().world();
    const Vec3 p = world.position;
    const float angle = radians(world.rotation);
    if (body.at.p.x == p.x && body.at.p.y == p.y && body.angle == angle) return;
    body.place(b2Vec2(p.x, p.y), angle);
    reboxed(collider.listedOn_);
    // Most moves stay in the cell, the shape plainly small and not turned: only its entry changes.
    if (body.angle == 0 && body.smallUnturned && collider.stayLow_.x <= p.x && p.x < collider.stayHigh_.x && collider.stayLow_.y <= p.y && p.y < collider.stayHigh_.y)
        grids_[static_cast<size_t>(collider.listedOn_)].cells[static_cast<size_t>(collider.cell_)][collider.slot_] = placedOf(collider);
    else
        replace(collider);
    recheck(collider);
}

void Physics::followMoved(unsigned layerMask) {
    if (!(movedLayers_ & layerMask)) return;
    size_t kept = 0;
    movedLayers_ = 0;
    for (Collider* c : moved_) {
        if (!((layerMask >> c->listedOn_) & 1u)) {
            moved_[kept++] = c;
            movedLayers_ |= 1u << c->listedOn_;
            continue;
        }
        c->moved_ = false;
        follow(*c);
    }
    moved_.resize(kept);
}

inline b2AABB Physics::boxOfLayer(int layer) {
    const LayerBox& kept = layerBoxes_[static_cast<size_t>(layer)];
    if (!kept.known) reboxLayer(layer);
    b2AABB box;
    box.lowerBound.Set(kept.low.x, kept.low.y);
    box.upperBound.Set(kept.high.x, kept.high.y);
    return box;
}

bool Physics::overlaps(const Collider& a, const Collider& b) {
    const Collider::Body &bodyA = *a.body_, &bodyB = *b.body_;
    if (plainlyApart(bodyA.bounds, bodyB.bounds)) return false;
    // A circle against a shape as Box2D pairs them: the polygon first.
    const Collider::Body& first = bodyB.isCircle ? bodyA : bodyB;
    const Collider::Body& second = bodyB.isCircle ? bodyB : bodyA;
    if (second.isCircle) {
        std::optional<bool> plain = first.plainlyOverlaps(b2Mul(second.at, second.circle.m_p), second.circle.m_radius);
        if (plain) return *plain;
    }
    return b2TestOverlap(&first.shape(), 0, &second.shape(), 0, first.at, second.at);
}

void Physics::dropEndedPairs(Collider& collider) {
    auto& touching = collider.body_->touching;
    for (size_t i = 0; i < touching.size();) {
        Collider& other = *touching[i];
        if (reacts(collider, other) && overlaps(collider, other)) {
            ++i;
            continue;
        }
        std::erase(other.body_->touching, &collider);
        touching[i] = touching.back();
        touching.pop_back();
    }
}

void Physics::beginPairsOn(Collider& collider, int layer, const b2AABB& box) {
    auto& touching = collider.body_->touching;
    const b2AABB& bounds = collider.body_->bounds;
    constexpr float kApart = 2e-3f;  // beyond plainlyApart's margin
    forEachNear(layer, box, bounds.lowerBound - b2Vec2(kApart, kApart), bounds.upperBound + b2Vec2(kApart, kApart), [&](Collider& other) {
        if (&other == &collider || !(collider.isTrigger || other.isTrigger) || !overlaps(collider, other)) return;
        if (std::find(touching.begin(), touching.end(), &other) != touching.end()) return;
        touching.push_back(&other);
        other.body_->touching.push_back(&collider);
        telling_.emplace_back(&collider, &other);
    });
}

void Physics::lookForTriggers(unsigned layerMask) {
    triggersLookedAt_ |= layerMask;
    for (unsigned layers = layerMask; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        const auto& listed = onLayer_[static_cast<size_t>(layer)];
        if (std::any_of(listed.begin(), listed.end(), [](const Collider* c) { return c->isTrigger; })) triggerLayers_ |= 1u << layer;
    }
}

// Inlined in the step's loop over the moved colliders, its rare parts apart.
[[gnu::always_inline]] inline void Physics::updatePairs(Collider& collider) {
    if (!collider.body_->touching.empty()) dropEndedPairs(collider);
    unsigned searched = meets_[static_cast<size_t>(collider.listedOn_)] & occupiedLayers_;
    if (!collider.isTrigger) searched &= triggerLayersAmong(searched);
    // Most moved colliders lie plainly apart from every layer they meet: a shot on its way.
    for (unsigned layers = searched; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        const b2AABB box = boxOfLayer(layer);
        if (!plainlyApart(collider.body_->bounds, box)) beginPairsOn(collider, layer, box);
    }
}

void Physics::step(float /*seconds: nothing moves by itself*/) {
    followMoved(~0u);
    // Triggers are looked at anew each step: isTrigger is a field anyone may set between.
    triggersLookedAt_ = triggerLayers_ = 0;
    // Only a collider that moved, joined, was rebuilt or re-filtered can start or stop
    // touching anything: the pairs of the others are as they were.
    telling_.clear();
    for (Collider* c : rechecked_) {
        c->rechecked_ = false;
        updatePairs(*c);
    }
    rechecked_.clear();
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

void Physics::reboxLayer(int layer) {
    const auto& listed = onLayer_[static_cast<size_t>(layer)];
    b2AABB box;
    if (listed.empty()) {
        box.lowerBound.Set(0, 0);
        box.upperBound.Set(-1, -1);  // a box that holds nothing; no layer asked about is empty
    } else {
        box = listed.front()->body_->bounds;
        for (const Collider* c : listed) box.Combine(c->body_->bounds);
    }
    layerBoxes_[static_cast<size_t>(layer)] = {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}, true};
}

Collider* Physics::overlapPoint(Vec2 world, unsigned layerMask) {
    followMoved(~0u);
    const b2Vec2 point(world.x, world.y);
    constexpr float kNear = 1e-3f;  // the boxes only rule out what lies plainly outside them
    Collider* found = nullptr;
    for (unsigned layers = layerMask & occupiedLayers_; layers; layers &= layers - 1) {
        for (Collider* c : onLayer_[static_cast<size_t>(std::countr_zero(layers))]) {
            const Collider::Body& body = *c->body_;
            if (point.x < body.bounds.lowerBound.x - kNear || point.x > body.bounds.upperBound.x + kNear ||
                point.y < body.bounds.lowerBound.y - kNear || point.y > body.bounds.upperBound.y + kNear || !body.shape().TestPoint(body.at, point))
                continue;
            // Several under the point: the one that joined first, so the answer is repeatable.
            if (!found || c->serial_ < found->serial_) found = c;
            break;  // the rest of its layer joined later
        }
    }
    return found;
}
std::vector<Collider*> Physics::overlapCircle(Vec2 center, float radius, unsigned layerMask) {
    std::vector<Collider*> found;
    overlapCircle(center, radius, layerMask, found);
    return found;
}

void Physics::findOverlapping(Vec2 center, float radius, unsigned layerMask, std::vector<Collider*>& found) {
    layerMask &= occupiedLayers_;
    if (!layerMask) return;
    followMoved(layerMask);  // only the colliders asked about need to be where their objects are
    const float reach = std::max(radius, 0.0f);
    for (unsigned layers = layerMask; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        if (plainlyClear(boxOfLayer(layer), b2Vec2(center.x, center.y), reach)) layerMask &= ~(1u << layer);  // nothing on it is near
    }
    if (layerMask) collectOverlapping(center, radius, layerMask, found);  // most questions a turret asks between enemies end before
}

void Physics::collectOverlapping(Vec2 center, float radius, unsigned layerMask, std::vector<Collider*>& found) {
    const b2CircleShape probe = probeOf(radius);
    constexpr float kNearCircle = 1e-3f;  // beyond plainlyClear's margin
    const b2Transform at = placeOf(center);
    const b2Vec2 reach(probe.m_radius + kNearCircle, probe.m_radius + kNearCircle);
    // A wide circle over a layer of few colliders: asking each of them beats walking the cells.
    const float cellsAcross = std::ceil(2 * (reach.x + kSmall) / kCell) + 1;
    auto takeTouching = [&](Collider& c) {
        if (touches(c, probe, at)) found.push_back(&c);
    };
    for (unsigned layers = layerMask; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        const auto& listed = onLayer_[static_cast<size_t>(layer)];
        if (static_cast<float>(listed.size()) < cellsAcross * cellsAcross)
            for (Collider* c : listed) takeTouching(*c);
        else
            forEachNear(layer, at.p - reach, at.p + reach, takeTouching);
    }
    if (found.size() > 1) std::sort(found.begin(), found.end(), joinedEarlier);  // in the order they joined
}

void Physics::searchCircle(Vec2 center, float radius, unsigned layerMask, CircleSearch& search, Collider* likely) {
    constexpr float kNearCircle = 1e-3f;  // beyond plainlyClear's margin
    layerMask &= occupiedLayers_;
    if (!layerMask) return;
    followMoved(layerMask);
    const b2CircleShape probe = probeOf(radius);
    const b2Transform at = placeOf(center);
    const float reach = probe.m_radius + kNearCircle;
    const int x0 = cellNumber(center.x), y0 = cellNumber(center.y);
    // The likely one is tested once, here: in the cells it is passed over, as the same test
    // would answer the same.
    if (likely && likely->body_ && onLayer(*likely, layerMask) && touches(*likely, probe, at)) search.consider(*likely);
    // What the search still cares about changes only when it is handed a collider.
    float settled = search.settledWithin();
    auto wantedOf = [](float within) { return within * (1 + 1e-5f) + 1e-4f; };
    float wanted = wantedOf(settled);
    for (unsigned layers = layerMask; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        if (plainlyClear(boxOfLayer(layer), at.p, probe.m_radius)) continue;  // nothing on it is near
        const Grid& grid = grids_[static_cast<size_t>(layer)];
        // A collider whose object lies farther than the search cares about is not worth the exact test.
        auto offer = [&](const Placed& placed) {
            const b2Vec2 apart = b2Vec2(placed.x, placed.y) - at.p;
            if (std::abs(apart.x) > wanted || std::abs(apart.y) > wanted || apart.Length() > wanted || placed.collider == likely) return;
            b2AABB bounds;
            bounds.lowerBound.Set(placed.lowX, placed.lowY);
            bounds.upperBound.Set(placed.highX, placed.highY);
            if (plainlyClear(bounds, at.p, probe.m_radius) || !touchesNear(*placed.collider, probe, at)) return;
            search.consider(*placed.collider);
            settled = search.settledWithin();
            wanted = wantedOf(settled);
        };
        const int left = std::max(cellNumber(center.x - reach - kSmall), grid.left);
        const int right = std::min(cellNumber(center.x + reach + kSmall), grid.left + grid.width - 1);
        const int bottom = std::max(cellNumber(center.y - reach - kSmall), grid.bottom);
        const int top = std::min(cellNumber(center.y + reach + kSmall), grid.bottom + grid.height - 1);
        // A wide circle over a layer of few colliders (a unit's sight): offering each of them
        // beats walking the cells, most of them empty.
        const auto& listed = onLayer_[static_cast<size_t>(layer)];
        const long long cells = static_cast<long long>(std::max(right - left + 1, 0)) * std::max(top - bottom + 1, 0);
        if (grid.width == 0 || static_cast<long long>(listed.size()) < cells) {
            for (Collider* c : listed) offer(placedOf(*c));
            continue;
        }
        for (const Placed& placed : grid.large) offer(placed);
        const int rings = std::max({x0 - left, right - x0, y0 - bottom, top - y0});
        // Only cells within the bounds are visited; an empty one is passed over at once.
        auto visitCell = [&](int x, int y) {
            const auto& cell = grid.cells[static_cast<size_t>(y - grid.bottom) * static_cast<size_t>(grid.width) + static_cast<size_t>(x - grid.left)];
            if (cell.empty() || plainlyFartherThan(x, y, at.p, settled)) return;  // offer would turn every one away
            const Placed* const end = cell.data() + cell.size();
            for (const Placed* placed = firstWithin(cell.data(), end, at.p, wanted); placed != end; placed = firstWithin(placed + 1, end, at.p, wanted))
                offer(*placed);
        };
        auto visitRow = [&](int y, int fromX, int toX) {
            if (y < bottom || y > top) return;
            for (int x = std::max(fromX, left); x <= std::min(toX, right); ++x) visitCell(x, y);
        };
        auto visitColumn = [&](int x, int fromY, int toY) {
            if (x < left || x > right) return;
            for (int y = std::max(fromY, bottom); y <= std::min(toY, top); ++y) visitCell(x, y);
        };
        for (int ring = 0; ring <= rings; ++ring) {
            // An object in ring k stands more than k - 1 cells from the centre on one axis.
            const float nearest = static_cast<float>(ring - 1) * kCell;
            if (nearest > 0 && nearest > wanted) break;
            if (ring == 0) {
                visitRow(y0, x0, x0);
                continue;
            }
            visitRow(y0 - ring, x0 - ring, x0 + ring);
            visitRow(y0 + ring, x0 - ring, x0 + ring);
            visitColumn(x0 - ring, y0 - ring + 1, y0 + ring - 1);
            visitColumn(x0 + ring, y0 - ring + 1, y0 + ring - 1);
        }
    }
}

bool Physics::overlapsCircle(Collider& collider, Vec2 center, float radius) {
    if (!collider.body_) return false;
    followMoved(1u << layerOf(collider));
    return touches(collider, probeOf(radius), placeOf(center));
}

bool Physics::touches(const Collider& collider, const b2CircleShape& probe, const b2Transform& at) {
    return !plainlyClear(collider.body_->bounds, at.p, probe.m_radius) && touchesNear(collider, probe, at);
}

bool Physics::touchesNear(const Collider& collider, const b2CircleShape& probe, const b2Transform& at) {
    const Collider::Body& body = *collider.body_;
    std::optional<bool> plain = body.plainlyOverlaps(at.p, probe.m_radius);
    return plain ? *plain : b2TestOverlap(&body.shape(), 0, &probe, 0, body.at, at);
}

}  // namespace dw::engine

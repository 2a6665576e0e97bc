#pragma once
// 2D physics: box and circle colliders on an object's layer, trigger-enter reactions on
// both objects, and point and circle queries. Objects are moved by the game, not by
// forces: every collider follows its object's transform (and its shape, size and scale).
// The shapes and their exact overlap tests are Box2D's; which pairs to test is found here,
// from the few colliders that moved since the last step, as nothing else can start touching.
// Each layer keeps its small colliders in a grid of square cells by their objects'
// positions (the rest in a short list of their own), so a question or a pair search looks
// at the nearby cells only; the answers are those of a look at every collider.
#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class b2CircleShape;
struct b2Transform;
struct b2AABB;
struct b2Vec2;

namespace dw::engine {

class Collider : public Component {
    DW_COMPONENT(Collider)
public:
    enum class Shape {
        Box,
        Circle
    };

    Collider();
    ~Collider() override;
    static Collider& box(Object& object, Vec2 size, bool trigger = false);
    static Collider& circle(Object& object, float radius, bool trigger = false);

    Shape shape() const { return shape_; }
    Vec2 size() const { return size_; }       ///< box size, world units, before the object's scale
    float radius() const { return radius_; }  ///< circle radius, world units, before the object's scale
    Vec2 offset() const { return offset_; }
    // A live collider takes a new size at once, as it takes its object's moves.
    void setSize(Vec2 size);
    void setRadius(float radius);
    void setOffset(Vec2 offset);
    bool isTrigger = false;

    bool isLive() const { return body_ != nullptr; }
    /// Counts up as colliders join the world: the order questions answer in.
    unsigned long long joinOrder() const { return serial_; }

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
    /// The object's scale as the shape takes it; with its size, radius and offset unchanged
    /// since it was built, only this can change the shape.
    Vec2 shapeScale() const;
    void reshaped();
    Shape shape_ = Shape::Box;
    Vec2 size_{1, 1};
    float radius_ = 0.5f;
    Vec2 offset_{};
    struct Body;
    std::unique_ptr<Body> body_;   ///< its shape in the world while it is live
    std::unique_ptr<Body> spare_;  ///< the body of its last stay in the world, made anew for the next
    Geometry built_{};
    bool resized_ = false;           ///< its size, radius or offset was set since it was built
    unsigned long long serial_ = 0;  ///< joining order: the earlier of a pair is told first
    bool moved_ = false;             ///< its object may have moved since it last followed it
    bool rescaled_ = false;          ///< its object's scale may have changed since it last followed it
    bool rechecked_ = false;         ///< its pairs are looked at again in the next step
    int listedOn_ = 0;               ///< the layer whose list holds it
    int cell_ = -2;                  ///< its cell in its layer's grid; -1: the layer's list of large ones; -2: none
    std::size_t slot_ = 0;           ///< its place in that cell
    int cellX_ = 0, cellY_ = 0;      ///< that cell's numbers across and up, while it is in one
    /// Where its object may stand and keep it in that cell, while its shape is plainly small:
    /// from `stayLow_` on, short of `stayHigh_` (none while it is in no cell).
    Vec2 stayLow_{1, 1}, stayHigh_{0, 0};
};

/// A search for the nearest of the colliders that overlap a circle, by the distance from the
/// circle's centre to their objects' positions: the physics hands it colliders, nearest
/// cells first, until the rest all lie farther than it still cares about.
class CircleSearch {
public:
    /// A live collider whose shape overlaps the circle, as overlapCircle would find it; each
    /// at most once, in no set order.
    virtual void consider(Collider& collider) = 0;
    /// How far from the centre a collider's object may lie and still change the answer.
    virtual float settledWithin() const = 0;

protected:
    CircleSearch() = default;
    CircleSearch(const CircleSearch&) = default;
    CircleSearch& operator=(const CircleSearch&) = default;
    ~CircleSearch() = default;
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The collider under a world point (a ray of zero length), if any; layerMask selects layers.
    Collider* overlapPoint(Vec2 world, unsigned layerMask = ~0u);
    /// Every live collider whose shape overlaps the circle, in the order they joined.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius, unsigned layerMask = ~0u);
    /// The same into `found` (cleared first), so a caller asking every step keeps one list.
    void overlapCircle(Vec2 center, float radius, unsigned layerMask, std::vector<Collider*>& found) {
        found.clear();
        if (!plainlyClearOf(center, radius, layerMask)) findOverlapping(center, radius, layerMask, found);
    }
    /// How far clear of a shape's box a circle's box must lie for the two to be plainly apart,
    /// however the exact test rounds (the boxes include the polygons' skin).
    static constexpr float kClearOfBox = 1e-4f;
    /// Whether no live collider of `layerMask` can overlap the circle, told by the boxes of
    /// their layers alone, while none of them moved since they were worked out: the weapons
    /// ask nearly every step, mostly between enemies, and this answers most of them at once.
    /// False only says "look closer".
    bool plainlyClearOf(Vec2 center, float radius, unsigned layerMask) const {
        layerMask &= occupiedLayers_;
        if (movedLayers_ & layerMask) return false;
        const float reach = std::max(radius, 0.0f) + kClearOfBox;  // as overlapCircle tests each layer's box
        for (unsigned layers = layerMask; layers; layers &= layers - 1) {
            const LayerBox& box = layerBoxes_[static_cast<size_t>(std::countr_zero(layers))];
            if (!box.known || !(box.low.x > center.x + reach || box.high.x < center.x - reach || box.low.y > center.y + reach ||
                                box.high.y < center.y - reach))
                return false;
        }
        return true;
    }
    /// Hands `search` every live collider of `layerMask` overlapping the circle whose object
    /// lies within what the search still cares about (and maybe others that overlap it).
    /// `likely`, if given, is a collider the search will likely settle on (the last answer):
    /// it is handed over before any other when it overlaps the circle, so the search turns
    /// away at once the colliders farther than it.
    void searchCircle(Vec2 center, float radius, unsigned layerMask, CircleSearch& search, Collider* likely = nullptr);
    /// Whether a live collider's shape overlaps the circle, as overlapCircle would find it.
    bool overlapsCircle(Collider& collider, Vec2 center, float radius);
    /// Whether any live collider is on the layers of `layerMask`.
    bool hasColliders(unsigned layerMask) const { return (occupiedLayers_ & layerMask) != 0; }

    /// Whether a trigger on one of the layers reacts to colliders on the other (at first
    /// every layer meets every layer). A scene tells the physics which layers never react
    /// to each other, so it does not follow those pairs; a pair already touching when its
    /// layers part hears nothing more.
    void setLayersMeet(int layerA, int layerB, bool meet);
    bool layersMeet(int layerA, int layerB) const { return (meets_[static_cast<size_t>(layerA & 31)] >> (layerB & 31)) & 1u; }

private:
    // Stepped by the engine's frame; colliders join and leave as they are enabled.
    friend class Engine;
    friend class Collider;
    friend class Object;
    /// Its object may have moved (or taken another scale); a live collider's layer is the
    /// one it is listed on.
    void noteMoved(Collider& collider, bool rescaled = true) {
        collider.rescaled_ |= rescaled;
        if (collider.moved_) return;
        collider.moved_ = true;
        moved_.push_back(&collider);
        movedLayers_ |= 1u << collider.listedOn_;
    }
    /// Its object went to another layer.
    void relayer(Collider& collider);
    static bool joinedEarlier(const Collider* a, const Collider* b);
    /// The colliders on `layerMask` whose objects may have moved follow them, so queries
    /// see the world as it is.
    void followMoved(unsigned layerMask);
    /// overlapCircle's look at the layers, once their boxes do not plainly answer it.
    void findOverlapping(Vec2 center, float radius, unsigned layerMask, std::vector<Collider*>& found);
    /// overlapCircle's look at the layers of `layerMask`, each near the circle: apart from
    /// the question, which mostly ends before it.
    [[gnu::noinline]] void collectOverlapping(Vec2 center, float radius, unsigned layerMask, std::vector<Collider*>& found);
    void add(Collider& collider);
    static std::unique_ptr<Collider::Body> takeBody(Collider& collider);
    void remove(Collider& collider);
    /// One physics step: colliders follow their objects, the pairs of those that moved (or
    /// joined, were rebuilt or re-filtered) are looked at again, then trigger-enter reactions
    /// run, contact by contact in the order their colliders joined the world (the pair whose
    /// earlier collider joined first goes first), and in a contact the collider that joined
    /// first is told first. A collider hidden by an earlier reaction hears nothing more.
    /// A contact begins when a pair that may react goes from not touching to touching, and
    /// again after either side is rebuilt or rejoins, or after their layers part and meet again.
    void step(float seconds);

    void follow(Collider& collider);
    void build(Collider& collider);
    void list(Collider& collider);
    void unlist(Collider& collider);
    /// Its pairs are looked at again in the next step.
    void recheck(Collider& collider);
    /// The colliders on `layerMask` have their pairs looked at again in the next step.
    void refilter(unsigned layerMask);
    /// Ends the pairs that no longer touch or react, and begins the new ones.
    void updatePairs(Collider& collider);
    /// Ends the pairs that no longer touch or react.
    void dropEndedPairs(Collider& collider);
    /// Begins the pairs with the colliders of `layer` (whose box is `box`) that it touches now.
    [[gnu::noinline]] void beginPairsOn(Collider& collider, int layer, const b2AABB& box);
    /// Those of the layers of `layerMask` where a collider is a trigger, each looked at once a
    /// step: a pair of two that are not starts nothing, so a moved one need not look on the rest.
    unsigned triggerLayersAmong(unsigned layerMask) {
        if (const unsigned unknown = layerMask & ~triggersLookedAt_) lookForTriggers(unknown);
        return triggerLayers_ & layerMask;
    }
    void lookForTriggers(unsigned layerMask);
    /// It touches nothing now, as a collider just made.
    void forgetPairs(Collider& collider);
    bool reacts(const Collider& a, const Collider& b) const;
    /// The box around every live collider of the layer: a question or a pair search that
    /// lies plainly clear of it skips the layer. Worked out again once one of them moved.
    b2AABB boxOfLayer(int layer);
    void reboxLayer(int layer);
    void reboxed(int layer) { layerBoxes_[static_cast<size_t>(layer)].known = false; }
    static bool overlaps(const Collider& a, const Collider& b);
    static bool touches(const Collider& collider, const b2CircleShape& probe, const b2Transform& at);
    /// The same for a collider whose box is not plainly clear of the circle's.
    static bool touchesNear(const Collider& collider, const b2CircleShape& probe, const b2Transform& at);
    std::vector<Collider*> moved_;      ///< colliders whose objects may have moved
    unsigned movedLayers_ = 0;          ///< the layers of the colliders in moved_ (and maybe more)
    std::vector<Collider*> rechecked_;  ///< colliders whose pairs the next step looks at again
    /// The live colliders of each layer, in the order they joined: a query looks at the
    /// layers it asks for only.
    std::array<std::vector<Collider*>, 32> onLayer_;
    unsigned occupiedLayers_ = 0;    ///< the layers whose lists hold a collider
    unsigned triggersLookedAt_ = 0;  ///< the layers lookForTriggers looked at this step
    unsigned triggerLayers_ = 0;     ///< those of them holding a trigger
    struct LayerBox {
        Vec2 low, high;
        bool known = false;
    };
    std::array<LayerBox, 32> layerBoxes_;
    /// A layer's colliders by the cell their object stands in; those reaching farther than
    /// half a cell from it (or standing far out) are in `large`, asked about every time.
    /// A collider in a cell, with where its object stood when it last followed it and the
    /// box around its shape there: a search turns most of a cell's colliders away by these
    /// alone, without reaching their bodies.
    struct Placed {
        Collider* collider;
        float x, y;
        float lowX, lowY, highX, highY;
    };
    static Placed placedOf(Collider& collider);
    struct Grid {
        int left = 0, bottom = 0, width = 0, height = 0;  ///< the cells covered, grown as colliders come
        std::vector<std::vector<Placed>> cells;
        std::vector<Placed> large;
    };
    std::array<Grid, 32> grids_;
    void place(Collider& collider);
    void unplace(Collider& collider);
    /// It moved or changed shape: into the cell it stands in now.
    void replace(Collider& collider);
    /// Its cell in its layer's grid, growing the grid to take it; -1 for the large ones.
    int cellFor(Collider& collider);
    void grow(Grid& grid, int x, int y);
    /// Calls `visit` on every collider of the layer whose object may lie in the box (its
    /// shape within half a cell of it), and the large ones.
    template <class Visit>
    void forEachNear(int layer, b2Vec2 low, b2Vec2 high, Visit visit);
    /// The same, given the layer's box.
    template <class Visit>
    void forEachNear(int layer, const b2AABB& box, b2Vec2 low, b2Vec2 high, Visit visit);
    std::array<unsigned, 32> meets_;
    std::vector<std::pair<Collider*, Collider*>> telling_;  ///< the contacts that began in this step
    unsigned long long joined_ = 0;
};

}  // namespace dw::engine

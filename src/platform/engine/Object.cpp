#include "platform/engine/Object.h"

#include <algorithm>
#include <numbers>

#include "platform/engine/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace dw::engine {

namespace {
/// A length under a parent of scale `scale`, in the parent's own units; a flattened parent
/// gives 0. Most parents are unscaled, and a division by 1 changes nothing.
float unscaled(float length, float scale) {
    if (scale == 1) return length;
    return scale != 0 ? length / scale : 0;
}
/// Where world point `world` lies under a parent at `origin` of scale `scale`, turned back by
/// the angle of cosine `cos` and sine `sin`.
Vec3 localOf(Vec3 world, Vec3 origin, Vec3 scale, float cos, float sin) {
    Vec2 d{world.x - origin.x, world.y - origin.y};
    Vec2 unturned{d.x * cos - d.y * sin, d.x * sin + d.y * cos};
    return {unscaled(unturned.x, scale.x), unscaled(unturned.y, scale.y), unscaled(world.z - origin.z, scale.z)};
}

// Apart from the move under a parent that is not turned, which is nearly every move.
[[gnu::noinline]] Vec3 localUnderTurned(Vec3 world, Vec3 origin, Vec3 scale, float angle) {
    return localOf(world, origin, scale, std::cos(angle), std::sin(angle));
}
}  // namespace

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
Object::~Object() = default;

Component* Object::findComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

// Asked for every object in every step, so it is kept up to date as flags and parents
// change rather than worked out on each question.
void Object::refreshActive() {
    if (carriesUi_) scene_->treeChanged();  // the widget layers change; a world object's flags leave them be
    const bool wasActive = activeInHierarchy();
    chainActive_ = activeSelf_ && (!parent_ || parent_->chainActive_);
    inPlay_ = !destroyed_ && chainActive_;
    if (activeInHierarchy() != wasActive) {
        scene_->activityChanged(*this);
        if (activeTally_) *activeTally_ += activeInHierarchy() ? 1 : -1;
    }
    for (Object* child : children_) child->refreshActive();
}

void Object::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& added = *component;
    if (added.isUi()) carriesUi_ = true;
    components_.push_back(std::move(component));
    foundByType_.clear();
    scene_->componentAttached(added, components_.size() - 1);
    // A component added to a hidden object is woken by enableComponents once the object is shown.
    if (awakePending_ || !activeInHierarchy()) return;
    // Added to a live, active object: it wakes at once.
    added.awoken_ = true;
    added.awake();
    // awake may have hidden the object, or hidden and shown it again; in the second case
    // enableComponents has already called onEnable.
    if (!activeInHierarchy() || added.enabledHookCalled_) return;
    added.enabledHookCalled_ = true;
    added.onEnable();
    if (!added.started_) scene_->queueStart(added);
}

void Object::tallyWhileActive(std::shared_ptr<int> tally) {
    if (activeTally_ && activeInHierarchy()) --*activeTally_;
    activeTally_ = std::move(tally);
    if (activeTally_ && activeInHierarchy()) ++*activeTally_;
}

void Object::setActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    refreshActive();
    propagateActivation(wasActive);
}

void Object::enableComponents() {
    // Loops by index because a hook may add a component, which can reallocate the vector. The
    // flags are set before each hook so that a nested activation does not run it twice.
    for (size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) {
        Component& c = *components_[i];
        if (c.awoken_) continue;
        c.awoken_ = true;
        c.awake();
    }
    // A hook may hide the object again: the components after it then stay disabled.
    for (size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) {
        Component& c = *components_[i];
        if (c.enabledHookCalled_ || !c.awoken_) continue;
        c.enabledHookCalled_ = true;
        c.onEnable();
        if (!c.started_) scene_->queueStart(c);
    }
}

void Object::disableComponents() {
    // Sequences stop before the first onDisable runs.
    scene_->stopSequencesOfObject(*this);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.enabledHookCalled_) continue;
        c.enabledHookCalled_ = false;
        c.onDisable();
    }
}

void Object::propagateActivation(bool wasActive) {
    bool nowActive = activeInHierarchy();
    if (nowActive == wasActive || awakePending_) return;
    if (nowActive) enableComponents();
    else disableComponents();
    // Children whose own flag is set follow their parent.
    auto children = children_;
    // A child with its own flag set was exactly as active as this object, so the same wasActive
    // holds for it.
    for (Object* child : children)
        if (child->activeSelf_ && !child->destroyed_ && child->parent_ == this) child->propagateActivation(wasActive);
}

bool Object::isSelfOrAncestorOf(const Object& other) const {
    for (const Object* o = &other; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

void Object::setParent(Object* parent) {
    if (parent == parent_ || destroyed_) return;
    // A loop in the tree would make refreshActive and noteMoved recurse without end.
    if (parent && (parent->destroyed_ || parent->scene_ != scene_ || isSelfOrAncestorOf(*parent))) return;
    bool wasActive = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refreshActive();
    // The local transform is kept, so the object's world place changes with its parent.
    noteMoved();
    propagateActivation(wasActive);
}

[[gnu::always_inline]] inline void Object::noteSelfMoved(bool rescaled) {
    worldKnown_ = false;
    for (Collider* collider : liveColliders_) scene_->physics().noteMoved(*collider, rescaled);
}

[[gnu::always_inline]] inline void Object::placeAtTop() const {
    world_ = {transform_.localPosition, transform_.localScale, transform_.localRotation + 0.0f};  // no -0 turn
}

[[gnu::always_inline]] inline void Object::placeUnder(const WorldFrame& up) const {
    const Vec3 p = transform_.localPosition, s = transform_.localScale;
    // Most parents are not turned: their turn is then known without asking for it.
    const Vec2 scaled{p.x * up.scale.x, p.y * up.scale.y};
    Vec2 turned = up.rotation == 0 ? scaled : parent_->transformDirection(scaled);
    world_.position = {up.position.x + turned.x, up.position.y + turned.y, up.position.z + p.z * up.scale.z};
    world_.scale = {s.x * up.scale.x, s.y * up.scale.y, s.z * up.scale.z};
    world_.rotation = transform_.localRotation + up.rotation;
}

const Object::WorldFrame& Object::placeInWorld() const {
    if (!parent_) placeAtTop();
    else placeUnder(parent_->world());
    worldKnown_ = true;
    return world_;
}

void Object::setLayer(int layer) {
    layer_ = layer;
    // The physics lists colliders by layer, so live ones have to be listed again.
    for (Collider* collider : liveColliders_) scene_->physics().relayer(*collider);
}

void Object::noteMoved(bool rescaled) {
    noteSelfMoved(rescaled);
    for (Object* child : children_) child->noteMoved(rescaled);
}

// Its place in the world is worked out at once, from what is at hand here: a moved object
// is asked where it stands before long (its colliders follow it in every step).
void Object::setPosition(Vec3 world) {
    noteSelfMoved(false);  // a move keeps every scale beneath it
    for (Object* child : children_) child->noteMoved(false);
    if (!parent_) {
        transform_.localPosition = world;
        placeAtTop();
        worldKnown_ = true;
        return;
    }
    const WorldFrame& up = parent_->world();
    const float angle = -up.rotation * std::numbers::pi_v<float> / 180.0f;
    // Under a parent that is not turned the sine and cosine are known (the sine of a zero keeps its sign).
    transform_.localPosition = angle == 0 ? localOf(world, up.position, up.scale, 1.0f, angle) : localUnderTurned(world, up.position, up.scale, angle);
    placeUnder(up);
    worldKnown_ = true;
}

Vec2 Object::transformDirection(Vec2 local) const {
    float angle = rotation() * std::numbers::pi_v<float> / 180.0f;
    if (angle == 0) return local;
    return {local.x * std::cos(angle) - local.y * std::sin(angle), local.x * std::sin(angle) + local.y * std::cos(angle)};
}

int Object::sendMessage(std::string_view operation) {
    const std::vector<Component*> receivers = messageReceivers(*this, operation);
    if (receivers.empty())
        scene_->engine().reportStrictFault("message '" + std::string(operation) + "' sent to '" + objectPath(*this) + "': nothing answers it");
    for (Component* receiver : receivers) receiver->reflection().findOperation(operation)->run({});
    return static_cast<int>(receivers.size());
}

}  // namespace dw::engine

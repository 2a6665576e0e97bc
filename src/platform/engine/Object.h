#pragma once
// An object of a scene: a name, a tag, a physics layer, a transform and a list of
// components. Objects form a tree; a child is active only while its parent is.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw::engine {

class Scene;

struct Transform {
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  ///< degrees about the z axis
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    /// The first component that is a T. Components are asked for by type in every step
    /// (the weapons' targets, the units' opponents), so each answer is remembered until the
    /// object takes another component.
    template <class T>
    T* getComponent() const {
        const void* type = typeKey<T>();
        for (const auto& [asked, found] : foundByType_)
            if (asked == type) return static_cast<T*>(found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        foundByType_.emplace_back(type, found);
        return found;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (Object* child : children_)
            if (auto* t = child->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* findComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Activity. activeSelf is the object's own flag; activeInHierarchy also needs every parent active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return inPlay_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    /// Counts the object in `tally` while it is active in the hierarchy (from now on, and now
    /// if it is), so a holder of many objects knows how many are in play without a look at each.
    void tallyWhileActive(std::shared_ptr<int> tally);
    /// Whether a widget or a pop-up was ever added to it: an object without one adds nothing
    /// to the widget layers but its children.
    bool carriesUi() const { return carriesUi_; }
    /// Counts up with each object the scene makes: the order of the scene's objects.
    std::uint64_t serial() const { return serial_; }

    // Tree and transform.
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    /// Moves the object under `parent` (or to the top with nullptr), enabling or disabling it
    /// when that changes whether it is active. Refused when it would make a loop, or when
    /// either object is destroyed or they belong to different scenes.
    void setParent(Object* parent);
    /// The transform to change, in the same statement: asking for it tells the physics (and
    /// the object's remembered place in the world) that the object may move.
    Transform& transform() {
        noteMoved();
        return transform_;
    }
    const Transform& transform() const { return transform_; }
    Vec3 position() const { return world().position; }  ///< world position
    void setPosition(Vec3 world);
    Vec3 lossyScale() const { return world().scale; }
    float rotation() const { return world().rotation; }  ///< world rotation, degrees
    /// A direction given in the object's own axes, turned into world axes.
    Vec2 transformDirection(Vec2 local) const;

    /// By-name message dispatch: runs the named operation on every component that answers it.
    /// Returns how many answered; none is a fault of strict mode (see Bindings.h).
    int sendMessage(std::string_view operation);

private:
    friend class Scene;
    /// One address per type asked for, compared far faster than its type_info.
    template <class T>
    static const void* typeKey() {
        static const char key = 0;
        return &key;
    }
    void attach(std::unique_ptr<Component> component);
    void propagateActivation(bool wasActive);
    /// Awake (once) and onEnable for each component, while the object stays active.
    void enableComponents();
    void disableComponents();
    bool isSelfOrAncestorOf(const Object& other) const;
    /// The object, and with it every object beneath it, may stand elsewhere now: its live
    /// colliders follow it before the next physics query or step, and its place in the world
    /// is worked out again when next asked for. A move that keeps the scale (setPosition)
    /// spares the colliders a look at their shapes.
    void noteMoved(bool rescaled = true);
    /// The same for the object alone, not the objects beneath it.
    void noteSelfMoved(bool rescaled);
    /// Where the object stands in the world; asked for by every weapon and collider in every
    /// step, so it is remembered until the object or one of its parents moves.
    struct WorldFrame {
        Vec3 position{};
        Vec3 scale{1, 1, 1};
        float rotation = 0;
    };
    const WorldFrame& world() const { return worldKnown_ ? world_ : placeInWorld(); }
    const WorldFrame& placeInWorld() const;
    void placeAtTop() const;
    /// Under a parent standing at `up`.
    void placeUnder(const WorldFrame& up) const;
    /// Every change of an object's own flag or parent calls this, so the object and the
    /// objects beneath it know at once whether their whole line of parents is active.
    void refreshActive();
    void markDestroyed() {
        destroyed_ = true;
        inPlay_ = false;
    }

    Scene* scene_;
    std::uint64_t serial_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool awakePending_ = true;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    bool chainActive_ = true;  ///< its own flag and every parent's are set
    /// Not destroyed, and chainActive_: activeInHierarchy, asked for every component of every
    /// walk, in one flag.
    bool inPlay_ = true;
    bool carriesUi_ = false;  ///< holds a widget or a pop-up: its flags change the widget layers
    Transform transform_;
    mutable WorldFrame world_;
    mutable bool worldKnown_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    /// getComponent's answers (a null one too) by type; components are never taken off, so
    /// only a new one can change an answer, and attach forgets them all.
    mutable std::vector<std::pair<const void*, void*>> foundByType_;
    friend class Physics;
    std::vector<Collider*> liveColliders_;  ///< kept by the physics as colliders join and leave
    std::shared_ptr<int> activeTally_;      ///< counts it while it is active in the hierarchy
    /// The entries of the scene's sequences that its components own, ended ones too until the
    /// scene drops them: an object hidden without any spares the scene a look at its sequences.
    int sequencesHeld_ = 0;
};

using ObjectRef = std::weak_ptr<Object>;

}  // namespace dw::engine

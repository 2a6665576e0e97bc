#pragma once
// A loaded scene: its objects, the sequences they own, and its physics world. Objects are
// created during the scene's build (or a template's instantiation) and woken together once
// the build is complete, so references between them are set before any awake runs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace dw::engine {

class Engine;
class Physics;
class Camera;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }
    Physics& physics() { return *physics_; }

    /// Creates an object; it wakes with the next wakeNewObjects: the end of the build or
    /// instantiation that created it, else the next phase of the frame.
    Object& createObject(std::string name, Object* parent = nullptr);
    /// Creates an instance of a registered template, as a child of `parent` when given, and wakes
    /// it (during a build: with the rest of the build).
    Object* instantiate(std::string_view templateName, Object* parent = nullptr);
    /// Runs awake and enable of every object created since the last call, in creation order.
    /// Nothing wakes while the scene is being built or torn down.
    void wakeNewObjects() {
        if (!newObjects_.empty()) wakeWaiting();  // asked several times a frame, seldom with any
    }

    /// Destroys the object and its children at the end of this frame, or after `delay`
    /// seconds of game time.
    void destroy(Object& object, double delay = 0);

    Object* find(std::string_view name) const;
    /// True while the object belongs to this scene and is not destroyed: a stored pointer
    /// may be checked before use.
    bool holds(const Object* object) const;
    std::vector<Object*> findWithTag(std::string_view tag) const;  ///< active objects only
    int countActiveWithTag(std::string_view tag) const;
    /// The components of type T, in the order of the objects and their components; the
    /// scene keeps the list of each type asked for as components come and go.
    template <class T>
    std::vector<T*> componentsOfType() const {
        std::vector<T*> found;
        for (auto [place, c] : listed(typeid(T), [](const Component* candidate) { return dynamic_cast<const T*>(candidate) != nullptr; }))
            if (!c->object().isDestroyed()) found.push_back(static_cast<T*>(c));
        return found;
    }
    /// Components whose type name matches, on any object of the scene.
    std::vector<Component*> componentsNamed(std::string_view typeName) const;
    Camera* mainCamera() const;
    const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }
    /// Changes whenever an object or a component comes or goes, an object is destroyed, an
    /// object that holds a widget or a pop-up, or one above it, is shown, hidden or
    /// put under another parent, or a pop-up opens: the widget layers worked out from the
    /// scene's tree stand until then. Counted by the scene alone: what is kept by version
    /// is kept by the scene too (see kept).
    std::uint64_t treeVersion() const { return treeVersion_; }
    /// Counts up with each scene made: unlike its address, which a later scene may take over,
    /// it tells one load of a scene from another.
    std::uint64_t serial() const { return serial_; }
    void treeChanged() { ++treeVersion_; }
    /// The scene's one T, made at the first question: what a subsystem works out from the
    /// scene and keeps while the scene lives.
    template <class T>
    T& kept() const {
        std::shared_ptr<void>& slot = kept_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    // The frame's inside: only the engine, objects and components drive it.
    friend class Engine;
    friend class Object;
    friend class Component;

    /// Runs the builder, then wakes every object it made, together.
    void build(const std::function<void(Scene&)>& builder);
    // Called by the engine's frame.
    void runPendingStarts() {
        wakeNewObjects();
        if (!pendingStarts_.empty()) runWaitingStarts();
    }
    void fixedUpdate();
    void update();
    void resumeSequences();
    void endOfFrame();
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);
    void sendApplicationQuit();
    /// Disables every active object, then destroys every object, ending every sequence.
    void teardown();
    bool isTornDown() const { return tornDown_; }

    // Used by Component and Object.
    void addSequence(Component& owner, Sequence::Handle handle);
    void stopSequencesOf(const Component& owner);
    void stopSequencesOfObject(const Object& object);
    void queueStart(Component& component) { pendingStarts_.push_back(&component); }
    void forgetComponent(const Component& component);

    struct RunningSequence {
        Component* owner;
        Sequence::Handle handle;
        double until = 0;     ///< for timed waits: the moment it may resume
        long long frame = 0;  ///< the frame it suspended in
        bool armed = false;
        bool cancelled = false;
    };
    template <class Hook>
    void forEachEnabledComponent(Hook hook);
    /// The components that a walk of fixed steps or of updates calls: those of active
    /// objects whose `skips` flag is clear, by their place (the order of the objects and
    /// their components). Pooled objects put away cost the walk nothing: an object shown or
    /// hidden joins or leaves at once, and the list is made anew when an object or a
    /// component comes or goes.
    struct Walk {
        bool Component::*skips;
        std::vector<std::pair<std::uint64_t, Component*>> live{};
        std::uint64_t madeAt = 0;  ///< the structure it was made from
        std::uint64_t edits = 0;   ///< counts joins and leaves, so a walk under way finds its place again
        bool running = false;      ///< a walk is under way: joins and leaves edit the list even when it is out of date
        bool cleared = false;      ///< entries left during the walk, cleared in place, to be closed up after it
    };
    /// Calls `hook` on each started component of the walk, in place order. An object shown
    /// during the walk takes part if its place is still ahead; a hidden one is left out.
    /// `Skips` is the walk's own flag.
    template <bool Component::*Skips, class Hook>
    void runWalk(Walk& walk, Hook hook);
    template <bool Component::*Skips, class Hook>
    void walkLive(Walk& walk, Hook hook);
    void remake(Walk& walk);
    /// Object calls this when the object became active or inactive in the hierarchy.
    void activityChanged(Object& object);
    /// Every component that `isOne`, on objects destroyed or not, for the type `type`, by
    /// place; made at the first question, then kept as components come and go.
    const std::vector<std::pair<std::uint64_t, Component*>>& listed(std::type_index type, bool (*isOne)(const Component*)) const;
    /// Object calls this when it took a component.
    void componentAttached(Component& component, size_t index);
    /// An object or a component came or went: the remembered walks are made again.
    void structureChanged() {
        ++structure_;
        treeChanged();
    }
    void wakeWaiting();
    void runWaitingStarts();
    bool readyToResume(RunningSequence& s);
    void arm(RunningSequence& s);
    void destroyNow(Object& object);
    void collectTree(Object& object, std::vector<Object*>& out);
    void dropFinishedSequences();
    void cancel(RunningSequence& s) {
        s.cancelled = true;
        sequencesEnded_ = true;
    }

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Object*> newObjects_;
    std::vector<Component*> pendingStarts_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    RunningSequence* resuming_ = nullptr;
    bool sequencesEnded_ = false;  ///< a sequence ended since dropFinishedSequences last looked
    struct PendingDestroy {
        ObjectRef object;
        double at;
    };
    std::vector<PendingDestroy> destroys_;
    std::uint64_t structure_ = 1;
    // Counted across every game of the process (on any thread), so serials are unique.
    static inline std::atomic<std::uint64_t> scenesMade_ = 0;
    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> kept_;
    const std::uint64_t serial_ = ++scenesMade_;
    std::uint64_t treeVersion_ = 1;
    Walk fixedWalk_{&Component::skipsFixedUpdate_}, updateWalk_{&Component::skipsUpdate_};
    std::vector<std::pair<std::uint64_t, Component*>> joining_;  ///< activityChanged's list, kept to spare allocations
    std::uint64_t objectsMade_ = 0;
    struct Listed {
        bool (*isOne)(const Component*) = nullptr;
        std::vector<std::pair<std::uint64_t, Component*>> components{};
        /// isOne's answer for each class of component met: a class is one or not for good,
        /// and a cast that fails walks the class's bases by name.
        std::unordered_map<const std::type_info*, bool> byClass{};
        bool holds(const Component& component);
    };
    mutable std::unordered_map<std::type_index, Listed> listed_;
    std::unique_ptr<Physics> physics_;
    bool building_ = false;
    bool tornDown_ = false;
};

}  // namespace dw::engine

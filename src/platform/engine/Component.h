#pragma once
// The base of everything attached to an object. When each hook runs:
//   awake        once, when the object first becomes active in its scene (at scene load or
//                instantiation, after the whole scene or template has been built; an object
//                made with createObject during a frame wakes by the end of that frame)
//   onEnable     after awake, and each time the object becomes active again
//   start        once, before the first fixed step or update the component takes part in,
//                after every awake/enable of the same scene load
//   fixedUpdate  every fixed step (0.02 s of game time; none while the time scale is 0)
//   update       once per frame, after the fixed steps and the input
//   onDisable    when the object is deactivated, destroyed, or its scene torn down
//   onDestroy    when the object is destroyed (at the end of the frame) or its scene torn
//                down; only for a component that woke
//   onTriggerEnter and the application events reach components of active objects; trigger
//                contacts only started ones
// Objects live until the end of the frame they are destroyed in, so a pointer taken during
// a frame stays good for that frame. Timed sequences started with startSequence end with
// their owner's destruction or with the deactivation of its object (before its onDisable).
#include <memory>
#include <string_view>

#include "platform/engine/Reflection.h"
#include "platform/engine/Sequence.h"

namespace dw::engine {

class Object;
class Scene;
class Engine;
class Collider;
class Widget;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The class name the game and the console know the component by ("GameController").
    virtual std::string_view typeName() const = 0;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The empty hooks mark their component, so the frame walks past it from then on.
    virtual void fixedUpdate() { skipsFixedUpdate_ = true; }
    virtual void update() { skipsUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// A collider of this object and another one began touching, one of them a trigger.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

    /// Fields and operations the console, the buttons and the message dispatch may reach.
    virtual void reflect(Reflection& /*r*/) {}

    // What the screen is made of, asked of many components as objects come and layers are
    // gathered: answered by the component itself, far cheaper than a cast.
    /// The widget this component is, if it is one.
    virtual Widget* asWidget() { return nullptr; }
    /// A widget or a pop-up: what its object shows changes the screen.
    virtual bool isUi() const { return false; }

    Object& object() const { return *object_; }
    // An object stays in its scene for good: both are found once, then asked many times a step.
    Scene& scene() const { return scene_ ? *scene_ : findScene(); }
    Engine& engine() const { return engine_ ? *engine_ : findEngine(); }

    void startSequence(Sequence sequence);
    void stopAllSequences();

    /// The cached reflection of this component (built on first use).
    const Reflection& reflection();

    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class Object;
    friend class Scene;
    Scene& findScene() const;
    Engine& findEngine() const;
    Object* object_ = nullptr;
    mutable Scene* scene_ = nullptr;    ///< its object's, once asked
    mutable Engine* engine_ = nullptr;  ///< its scene's, once asked
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHookCalled_ = false;
    bool skipsFixedUpdate_ = false;
    bool skipsUpdate_ = false;
    std::unique_ptr<Reflection> reflection_;
};

}  // namespace dw::engine

/// Names a component class for the console and the dispatch.
#define DW_COMPONENT(Name)                                           \
public:                                                              \
    static constexpr std::string_view kTypeName = #Name;             \
    std::string_view typeName() const override { return kTypeName; } \
                                                                     \
private:

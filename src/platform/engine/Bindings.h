#pragma once
// Checking what a button, a pop-up's close or a by-name message would call, without calling
// it. A press and a message resolve through the same functions, so the check and the call
// cannot disagree. In strict mode (tests, `dicewall --strict`) one that names nothing is
// reported to the engine's strict report instead of failing silently.
#include <string>
#include <string_view>
#include <vector>

namespace dw::engine {

class Component;
class Object;
class Scene;
struct Operation;

/// What a "Component.Operation" binding comes to: the operation it runs, or why it runs nothing.
struct ResolvedBinding {
    Component* component = nullptr;
    const Operation* operation = nullptr;
    std::string problem;  ///< empty when it resolves
    explicit operator bool() const { return operation != nullptr; }
};
/// Resolves `binding` against the component of its type on `target` (or, without a target,
/// the first in the scene) and that component's reflected operations.
ResolvedBinding resolveBinding(Scene& scene, std::string_view binding, const Object* target);

/// The object's names from the top of its tree down: "Canvas/Shop/BuyButton".
std::string objectPath(const Object& object);

/// Whose a binding is, as a strict report names it: "button 'Canvas/Shop/BuyButton'".
struct BindingOwner {
    std::string_view kind = "binding";
    const Object* object = nullptr;
};
std::string nameOwner(const BindingOwner& owner);

/// The components of `object` that answer the message `operation`: those with an operation
/// of that name taking nothing.
std::vector<Component*> messageReceivers(const Object& object, std::string_view operation);

/// A binding or message of a scene that names nothing, and what is wrong with it.
struct UnresolvedBinding {
    std::string owner;    ///< "button 'Canvas/Shop/BuyButton'", "pop-up 'Shop' close", "message 'Save' of 'MissionManager'"
    std::string binding;  ///< what it names
    std::string problem;
};
std::string describe(const UnresolvedBinding& unresolved);

/// Every button binding, pop-up close binding and declared message of a scene, active or not.
struct BindingSurvey {
    int buttons = 0;
    int popUpCloses = 0;  ///< closable pop-ups
    int messages = 0;     ///< messages the scene's components declare they send
    std::vector<UnresolvedBinding> unresolved;
};
BindingSurvey surveyBindings(Scene& scene);

}  // namespace dw::engine

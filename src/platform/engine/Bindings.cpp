// Resolving bindings and by-name messages without running them, and the walk of a scene
// that lists every one naming nothing.
#include "platform/engine/Bindings.h"

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace dw::engine {

namespace {
std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

/// The component a binding of `type` reaches, or why it reaches none.
Component* bindingComponent(Scene& scene, std::string_view type, const Object* target, std::string& problem) {
    // The scene is asked about the pointer before anything is read through it, because the target
    // may have been freed since the binding was set.
    if (target && !scene.holds(target)) {
        problem = "its target object is gone";
        return nullptr;
    }
    if (target) {
        Component* component = target->findComponent(type);
        if (!component) problem = "no component " + quoted(type) + " on its target " + quoted(objectPath(*target));
        return component;
    }
    // With no target, the first component of that type in the scene is taken, however many there
    // are.
    auto found = scene.componentsNamed(type);
    if (found.empty()) problem = "no component " + quoted(type) + " in scene " + scene.name();
    return found.empty() ? nullptr : found.front();
}
}  // namespace

ResolvedBinding resolveBinding(Scene& scene, std::string_view binding, const Object* target) {
    ResolvedBinding resolved;
    // The first dot splits: "Shop.Open" gives type "Shop" and operation "Open", and a further dot
    // would stay in the operation's name.
    const auto dot = binding.find('.');
    if (dot == std::string_view::npos) {
        resolved.problem = "no '.' between the component and the operation";
        return resolved;
    }
    const std::string_view type = binding.substr(0, dot), operation = binding.substr(dot + 1);
    Component* component = bindingComponent(scene, type, target, resolved.problem);
    // By now bindingComponent has written its reason into resolved.problem.
    if (!component) return resolved;
    const Operation* op = component->reflection().findOperation(operation);
    // A binding names only a component and an operation, with no argument to pass, so an operation
    // that takes one is refused. Success replaces the whole result, leaving the problem empty.
    if (!op) resolved.problem = quoted(type) + " has no operation " + quoted(operation);
    else if (op->takes != Operation::Takes::Nothing) resolved.problem = quoted(binding) + " needs an argument";
    else resolved = {component, op, {}};
    return resolved;
}

std::string objectPath(const Object& object) {
    // Built from the object up: "Buy" becomes "Shop/Buy", then "Canvas/Shop/Buy", root first.
    std::string path = object.name();
    for (const Object* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

std::string nameOwner(const BindingOwner& owner) {
    std::string name(owner.kind);
    if (owner.object) name += " " + quoted(objectPath(*owner.object));
    return name;
}

std::vector<Component*> messageReceivers(const Object& object, std::string_view operation) {
    std::vector<Component*> receivers;
    // Collects every component of the object that answers, whereas resolveBinding settles on one.
    // A component whose operation takes an argument is left out without a problem being noted.
    for (const auto& c : object.components()) {
        const Operation* op = c->reflection().findOperation(operation);
        if (op && op->takes == Operation::Takes::Nothing) receivers.push_back(c.get());
    }
    return receivers;
}

std::string describe(const UnresolvedBinding& unresolved) {
    // For example: button 'Menu/Buy' ('Shop.Open'): no component 'Shop' in scene Main.
    return unresolved.owner + " (" + quoted(unresolved.binding) + "): " + unresolved.problem;
}

namespace {
void checkBinding(Scene& scene, BindingOwner owner, const std::string& binding, const Object* target, BindingSurvey& survey) {
    if (ResolvedBinding resolved = resolveBinding(scene, binding, target); !resolved)
        survey.unresolved.push_back({nameOwner(owner), binding, resolved.problem});
}

/// Why a declared message would reach no receiver; empty when it reaches one everywhere it goes.
std::string unansweredMessage(Scene& scene, const Object& sender, const Reflection::SentMessage& message) {
    // An empty receiver means the sender's own object; a named one means each object holding a
    // component of that type.
    std::vector<const Object*> receivers;
    if (message.receiver.empty()) receivers.push_back(&sender);
    for (const Component* c : message.receiver.empty() ? std::vector<Component*>{} : scene.componentsNamed(message.receiver))
        receivers.push_back(&c->object());
    // The list can be empty only when a receiver was named, since the sender is in it otherwise.
    if (receivers.empty()) return "no component " + quoted(message.receiver) + " in scene " + scene.name() + " to send it to";
    // One silent object is enough to fail the message, even if others answer; the first such
    // object is the one named.
    for (const Object* receiver : receivers)
        if (messageReceivers(*receiver, message.name).empty()) return "nothing on " + quoted(objectPath(*receiver)) + " answers it";
    return {};
}

void checkMessages(Scene& scene, Component& sender, BindingSurvey& survey) {
    for (const Reflection::SentMessage& message : sender.reflection().messagesSent()) {
        // Counted whether or not it is answered, so the total shows how much was checked.
        ++survey.messages;
        std::string problem = unansweredMessage(scene, sender.object(), message);
        if (!problem.empty())
            survey.unresolved.push_back({"message of " + std::string(sender.typeName()) + " on " + quoted(objectPath(sender.object())),
                                         message.name, problem});
    }
}
}  // namespace

BindingSurvey surveyBindings(Scene& scene) {
    BindingSurvey survey;
    const auto objects = scene.objects();  // a copy, so the walk stands even if a reflection made an object
    for (const auto& object : objects) {
        // The bindings and messages of a destroyed object that is still listed are neither counted
        // nor checked.
        if (object->isDestroyed()) continue;
        for (const auto& c : object->components()) {
            if (auto* button = dynamic_cast<Button*>(c.get())) {
                ++survey.buttons;
                checkBinding(scene, {"button", object.get()}, button->binding, button->target, survey);
            }
            // A pop-up that is not closable has its closeBinding ignored and uncounted.
            if (auto* popUp = dynamic_cast<PopUp*>(c.get()); popUp && popUp->closable()) {
                ++survey.popUpCloses;
                checkBinding(scene, {"pop-up close of", object.get()}, popUp->closeBinding, popUp->closeTarget, survey);
            }
            // Outside both tests, so buttons and pop-ups have their messages checked like any
            // other component.
            checkMessages(scene, *c, survey);
        }
    }
    return survey;
}

}  // namespace dw::engine

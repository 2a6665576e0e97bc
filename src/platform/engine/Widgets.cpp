#include "platform/engine/Widgets.h"

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::engine {

bool Button::press() {
    if (!interactable) return false;
    auto dot = binding.find('.');
    if (dot == std::string::npos) return false;
    std::string_view type = std::string_view(binding).substr(0, dot);
    std::string_view operation = std::string_view(binding).substr(dot + 1);
    Component* component = nullptr;
    if (target) component = target->findComponent(type);
    else if (auto found = scene().componentsNamed(type); !found.empty()) component = found.front();
    if (!component) return false;
    const Operation* op = component->reflection().findOperation(operation);
    if (!op || op->takes != Operation::Takes::Nothing) return false;
    op->run({});
    return true;
}

namespace {
void collectWidgets(Object& object, std::vector<Widget*>& out) {
    if (!object.activeSelf()) return;
    for (auto& c : object.components())
        if (auto* w = dynamic_cast<Widget*>(c.get())) out.push_back(w);
    for (Object* child : object.children()) collectWidgets(*child, out);
}
}  // namespace

std::vector<Widget*> visibleWidgets(const Scene& scene) {
    std::vector<Widget*> widgets;
    for (auto& o : scene.objects())
        if (!o->parent() && !o->isDestroyed()) collectWidgets(*o, widgets);
    return widgets;
}

Button* buttonAt(const Scene& scene, Vec2 canvasPoint) {
    auto widgets = visibleWidgets(scene);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (!(*it)->rect.contains(canvasPoint)) continue;
        if (auto* button = dynamic_cast<Button*>(*it)) return button->interactable ? button : nullptr;
        if (dynamic_cast<Panel*>(*it)) return nullptr;  // a panel covers what lies beneath it
    }
    return nullptr;
}

}  // namespace dw::engine

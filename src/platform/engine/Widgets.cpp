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
    if (target && !scene().holds(target)) return false;  // its object is gone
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

namespace {
/// The topmost button or panel under the point: text, images and sliders let a press through.
Widget* coverAt(const Scene& scene, Vec2 canvasPoint) {
    auto widgets = visibleWidgets(scene);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (!(*it)->rect.contains(canvasPoint)) continue;
        if (dynamic_cast<Button*>(*it) || dynamic_cast<Panel*>(*it)) return *it;
    }
    return nullptr;
}
}  // namespace

Button* buttonAt(const Scene& scene, Vec2 canvasPoint) {
    auto* button = dynamic_cast<Button*>(coverAt(scene, canvasPoint));  // a panel covers what lies beneath it
    return button && button->interactable ? button : nullptr;
}

bool pointerBlockedByUi(const Scene& scene, Vec2 canvasPoint) { return coverAt(scene, canvasPoint) != nullptr; }

}  // namespace dw::engine

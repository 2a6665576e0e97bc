#include "platform/engine/Widgets.h"

#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"

namespace dw::engine {

bool invokeBinding(Scene& scene, const std::string& binding, Object* target) {
    auto dot = binding.find('.');
    if (dot == std::string::npos) return false;
    std::string_view type = std::string_view(binding).substr(0, dot);
    std::string_view operation = std::string_view(binding).substr(dot + 1);
    Component* component = nullptr;
    if (target && !scene.holds(target)) return false;  // its object is gone
    if (target) component = target->findComponent(type);
    else if (auto found = scene.componentsNamed(type); !found.empty()) component = found.front();
    if (!component) return false;
    const Operation* op = component->reflection().findOperation(operation);
    if (!op || op->takes != Operation::Takes::Nothing) return false;
    op->run({});
    return true;
}

bool Button::press() { return interactable && invokeBinding(scene(), binding, target); }

std::vector<Widget*> visibleWidgets(const Scene& scene) {
    std::vector<Widget*> widgets;
    for (const WidgetLayer& layer : widgetLayers(scene)) widgets.insert(widgets.end(), layer.widgets.begin(), layer.widgets.end());
    return widgets;
}

namespace {
/// The topmost button or panel under the point: text, images and sliders let a press through.
/// With a pop-up open only the topmost pop-up's widgets are looked at.
Widget* coverAt(const Scene& scene, Vec2 canvasPoint) {
    const auto& widgets = widgetLayers(scene).back().widgets;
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

bool pointerBlockedByUi(const Scene& scene, Vec2 canvasPoint) {
    return topPopUp(scene) != nullptr || coverAt(scene, canvasPoint) != nullptr;
}

}  // namespace dw::engine

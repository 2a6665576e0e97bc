#include "platform/engine/Widgets.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"

namespace dw::engine {

bool invokeBinding(Scene& scene, const std::string& binding, Object* target, BindingOwner owner) {
    ResolvedBinding resolved = resolveBinding(scene, binding, target);
    if (!resolved) {
        scene.engine().reportStrictFault(describe({nameOwner(owner), binding, resolved.problem}));
        return false;
    }
    resolved.operation->run({});
    return true;
}

bool Button::press() { return pressable() && invokeBinding(scene(), binding, target, {"button", &object()}); }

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
    return button && button->pressable() ? button : nullptr;
}

bool pointerBlockedByUi(const Scene& scene, Vec2 canvasPoint) {
    return topPopUp(scene) != nullptr || coverAt(scene, canvasPoint) != nullptr;
}

}  // namespace dw::engine

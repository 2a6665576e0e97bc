#include "platform/engine/PopUps.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace dw::engine {

PopUp& PopUp::closeWith(const Button& button) {
    closeBinding = button.binding;
    closeTarget = button.target;
    return *this;
}

PopUp& PopUp::fadesAfter(float seconds) {
    fadeAfter = seconds;
    return *this;
}

bool PopUp::close() { return closable() && invokeBinding(scene(), closeBinding, closeTarget, {"pop-up close of", &object()}); }

float PopUp::opacity() const {
    if (fadeAfter <= 0) return 1;
    double left = fadeAfter + kFadeSeconds - shownFor_;
    return static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
}

void PopUp::onEnable() {
    openedAt_ = ++opened_;
    shownFor_ = 0;
    scene().treeChanged();  // the order of the pop-up stack changed
}

// Real time, so a notice fades while the game is stopped too.
void PopUp::update() {
    if (fadeAfter <= 0) return;
    shownFor_ += engine().unscaledDeltaTime();
    if (shownFor_ < fadeAfter + kFadeSeconds) return;
    if (!close()) object().setActive(false);  // a notice without an operation of its own just goes
}

void PopUp::reflect(Reflection& r) {
    r.field("closeBinding", &closeBinding);
    r.field("closeTarget", &closeTarget);
    r.field("fadeAfter", &fadeAfter);
    r.field("celebrates", &celebrates);
    r.operation("Close", [this] { close(); });
}

namespace {
PopUp* popUpOf(const Object& object) {
    if (object.isDestroyed() || !object.carriesUi()) return nullptr;
    return object.getComponent<PopUp>();
}

/// The widgets of `object` and its active children, leaving out the pop-ups inside it
/// (each is a layer of its own).
void collectLayer(Object& object, bool isLayerRoot, std::vector<Widget*>& out) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    if (!isLayerRoot && popUpOf(object)) return;
    if (object.carriesUi())
        for (auto& c : object.components())
            if (Widget* w = c->asWidget()) out.push_back(w);
    for (Object* child : object.children()) collectLayer(*child, false, out);
}
}  // namespace

namespace {
std::vector<PopUp*> findOpenPopUps(const Scene& scene) {
    std::vector<PopUp*> open;
    for (PopUp* popUp : scene.componentsOfType<PopUp>())
        if (!popUp->object().isDestroyed() && popUp->object().activeInHierarchy()) open.push_back(popUp);
    std::stable_sort(open.begin(), open.end(), [](PopUp* a, PopUp* b) { return a->openedAt() < b->openedAt(); });
    return open;
}
}  // namespace

std::vector<PopUp*> openPopUps(const Scene& scene) {
    std::vector<PopUp*> open;
    const auto& layers = widgetLayers(scene);
    for (size_t i = 1; i < layers.size(); ++i) open.push_back(layers[i].popUp);
    return open;
}

PopUp* topPopUp(const Scene& scene) {
    const auto& layers = widgetLayers(scene);
    return layers.back().popUp;
}

void pressKey(Engine& engine, Key key) {
    Scene* scene = engine.currentScene();
    PopUp* top = scene ? topPopUp(*scene) : nullptr;
    if (!top) {
        engine.input().queueKey(key);
        return;
    }
    if (key == Key::Escape) top->close();
}

namespace {
struct KeptLayers {
    std::vector<WidgetLayer> layers;
    std::uint64_t of = 0;  ///< the tree version they were worked out for
};
}  // namespace

// Asked for on every press and every drawn frame: each scene keeps its own, worked out again
// when its tree changed.
const std::vector<WidgetLayer>& widgetLayers(const Scene& scene) {
    auto& [layers, layersOf] = scene.kept<KeptLayers>();
    if (layersOf == scene.treeVersion() && !layers.empty()) return layers;
    layers.assign(1, {});
    for (auto& o : scene.objects())
        if (!o->parent()) collectLayer(*o, false, layers.front().widgets);
    for (PopUp* popUp : findOpenPopUps(scene)) {
        WidgetLayer layer{popUp, {}};
        collectLayer(popUp->object(), true, layer.widgets);
        layers.push_back(std::move(layer));
    }
    layersOf = scene.treeVersion();
    return layers;
}

}  // namespace dw::engine

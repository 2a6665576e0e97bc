#pragma once
// User-interface widget models and the sprite display of world objects. They hold what the
// window draws; the window holds no game rule. UI rects are canvas pixels (540 × 960,
// origin top-left); sprites are sized in world units.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Bindings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw::engine {

/// Where a UI widget stands on the canvas. Drawn in object order: later objects on top.
class Scene;

class Widget : public Component {
public:
    Rect rect{};
    Widget* asWidget() override { return this; }
    bool isUi() const override { return true; }
};

class Panel : public Widget {
    DW_COMPONENT(Panel)
public:
    Color color{20, 24, 40, 230};
};

class Text : public Widget {
    DW_COMPONENT(Text)
public:
    enum class Align {
        Left,
        Center,
        Right
    };
    std::string text;
    float fontSize = 28;  ///< pixels
    Color color{255, 255, 255, 255};
    Align align = Align::Center;
    /// A counter of a balance: the picture of what it counts ("gold", "gem"). The window
    /// rolls the number toward a new value and flies the picture in when it rises.
    std::string countsWith;
    void reflect(Reflection& r) override { r.field("text", &text); }
};

class Slider : public Widget {
    DW_COMPONENT(Slider)
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    Color fill{90, 200, 90, 255};
    void reflect(Reflection& r) override { r.field("value", &value); }
};

class Image : public Widget {
    DW_COMPONENT(Image)
public:
    std::string picture;  ///< picture id, drawn by the window
    Color color{255, 255, 255, 255};
};

/// A button bound to "Component.Operation"; pressing it invokes that operation on the
/// component of that type on `target` (or, when no target is set, the first in the scene).
/// A target destroyed since presses nothing.
class Button : public Widget {
    DW_COMPONENT(Button)
public:
    std::string binding;
    Object* target = nullptr;
    std::string label;
    Color color{60, 110, 200, 255};
    bool interactable = true;
    /// Buttons of one group (the unit buttons of a fight) show their captions at one size:
    /// the largest at which every caption of the group fits. Empty: a size of its own.
    std::string captionGroup;
    /// Asked by the window each time it draws the button: false draws it greyed, yet it
    /// still answers a press (Buy with too little gold answers with its notice). The scene
    /// sets it to a question of the component the button calls; none: always available.
    std::function<bool()> availableWhen;
    /// False: a greyed button takes no press at all (a chest the gems cannot buy).
    bool answersWhenUnavailable = true;
    bool available() const { return !availableWhen || availableWhen(); }
    /// Whether a press reaches its binding now.
    bool pressable() const { return interactable && (answersWhenUnavailable || available()); }
    /// Invokes the binding; false when it names nothing that exists.
    bool press();
};

/// The picture of a world object: a die, an enemy, a cell, a projectile.
class SpriteRenderer : public Component {
    DW_COMPONENT(SpriteRenderer)
public:
    std::string picture;
    Vec2 size{1, 1};  ///< world units before the object's scale
    Color color{255, 255, 255, 255};
    int order = 0;  ///< higher draws on top
    void reflect(Reflection& r) override { r.field("picture", &picture); }
};

/// Invokes "Component.Operation" on the component of that type on `target` (or, without a
/// target, the first in the scene); false when it names nothing that exists, which strict
/// mode reports as a fault of `owner` (see Bindings.h).
bool invokeBinding(Scene& scene, const std::string& binding, Object* target, BindingOwner owner = {});

/// UI widgets of the scene in drawing order (active objects only): everything outside the
/// open pop-ups, then each open pop-up's widgets, oldest first (see PopUps.h).
std::vector<Widget*> visibleWidgets(const class Scene& scene);
/// The topmost interactable button under a canvas point, if any; with a pop-up open, only
/// the topmost pop-up's buttons count.
Button* buttonAt(const class Scene& scene, Vec2 canvasPoint);
/// True when a visible button or panel lies under a canvas point, or a pop-up is open, so a
/// press there is the user interface's and does not reach the world beneath.
bool pointerBlockedByUi(const class Scene& scene, Vec2 canvasPoint);

}  // namespace dw::engine

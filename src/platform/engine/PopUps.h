#pragma once
// The window's pop-up stack. An object carrying a PopUp is a pop-up (a reward or defeat
// pop-up, a notice, a screen or menu): while it is shown it lies over everything opened
// before it, newest on top; the window dims all beneath the topmost one, and the topmost
// takes every press and key: the world, the buttons beneath it and Space do not hear them.
//
// A panel built in a scene joins the stack with one line (scenes/SceneKit.h has
// `joinPopUps`, which does the same):
//     panel.addComponent<engine::PopUp>().closeWith(closeButton);
// `closeWith` names what Escape (a phone's Back key) does to the pop-up: the operation its
// close button calls. A pop-up without one (a reward to claim) stays open under Escape.
// `fadesAfter(seconds)` makes a short notice close by itself after that many seconds of
// real time (fading out over its last moment), through the same operation.
// The stack is layout: it never changes the game's time or calls anything but the close
// operation it was given; the console still reaches every operation directly.
#include <atomic>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace dw::engine {

class Button;
class Engine;
class Widget;

class PopUp : public Component {
    DW_COMPONENT(PopUp)
public:
    static constexpr float kFadeSeconds = 0.35f;  ///< real seconds a fading notice takes to vanish

    std::string closeBinding;       ///< "Component.Operation" that closes it; empty: Escape leaves it
    Object* closeTarget = nullptr;  ///< the object whose component the binding names
    float fadeAfter = 0;            ///< real seconds shown before it closes by itself; 0: never
    bool celebrates = false;        ///< the window bursts confetti as it opens (a reward)

    /// Closes the way `button` does; returns itself, so a panel joins in one line.
    PopUp& closeWith(const Button& button);
    PopUp& fadesAfter(float seconds);
    bool closable() const { return !closeBinding.empty(); }
    /// Calls the close operation; false when there is none (or it names nothing).
    bool close();

    /// 1 while shown, falling to 0 over a fading notice's last moment.
    float opacity() const;
    /// Higher for a pop-up opened later; the order of the stack.
    long long openedAt() const { return openedAt_; }

    void onEnable() override;
    void update() override;
    void reflect(Reflection& r) override;
    bool isUi() const override { return true; }

private:
    static inline std::atomic<long long> opened_ = 0;  ///< across every game of the process
    long long openedAt_ = 0;
    double shownFor_ = 0;  ///< real seconds since it opened
};

/// The pop-ups shown now, oldest first (the last is on top).
std::vector<PopUp*> openPopUps(const Scene& scene);
/// The topmost pop-up, or null when none is open.
PopUp* topPopUp(const Scene& scene);

/// A key pressed by the player. With a pop-up open the key is the topmost pop-up's: Escape
/// closes it when it is closable, and no key reaches the game beneath. With none open the
/// key goes to the game's input for the next frame (Escape then does nothing).
void pressKey(Engine& engine, Key key);

/// The visible widgets in layers: first everything outside the open pop-ups, then one layer
/// per open pop-up, oldest first. A layer's `popUp` is null for the first.
struct WidgetLayer {
    PopUp* popUp = nullptr;
    std::vector<Widget*> widgets;
};
/// Worked out again only after an object, a component, a flag or a parent of the scene has
/// changed; the reference holds until the next call.
const std::vector<WidgetLayer>& widgetLayers(const Scene& scene);

}  // namespace dw::engine

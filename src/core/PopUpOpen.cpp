/*
 * Shows and hides pop-up objects, and stops or resumes the game through the engine's time scale.
 * The scale is set to 0 or 1, not counted, so when several panels overlap the latest call decides
 * whether the game runs.
 */
#include "core/PopUpOpen.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

namespace dw {

void PopUpOpen::OpenMenu() {
    if (menu) menu->setActive(true);
    if (closeSound) closeSound->play();
    engine().setTimeScale(0);
}

void PopUpOpen::CloseMenu() {
    engine().setTimeScale(1);
    if (menu) menu->setActive(false);
    if (closeSound) closeSound->play();
}

void PopUpOpen::reflect(engine::Reflection& r) {
    r.field("menu", &menu);
    r.field("closeSound", &closeSound);
    r.operation("OpenMenu", [this] { OpenMenu(); });
    r.operation("CloseMenu", [this] { CloseMenu(); });
}

void StopsGameWhileShown::onEnable() { engine().setTimeScale(0); }

void StopsGameWhileShown::onDisable() { engine().setTimeScale(1); }

void PanelCloser::Close() {
    if (panel) panel->setActive(false);
}

void PanelCloser::reflect(engine::Reflection& r) {
    r.field("panel", &panel);
    r.operation("Close", [this] { Close(); });
}

}  // namespace dw

#pragma once
// The generic opener of the main scene's menus and panels: opening one stops the game,
// closing it resumes the game.
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class AudioSource;
}

class PopUpOpen : public engine::Component {
    DW_COMPONENT(PopUpOpen)
public:
    engine::Object* menu = nullptr;
    engine::AudioSource* closeSound = nullptr;  ///< played both when opening and when closing

    void OpenMenu();
    void CloseMenu();
    void reflect(engine::Reflection& r) override;
};

/// Stops the game while its object is shown and resumes it when it goes: a panel that covers
/// the board (the daily prize, the records, the missions) however it was opened or closed.
class StopsGameWhileShown : public engine::Component {
    DW_COMPONENT(StopsGameWhileShown)
public:
    void onEnable() override;
    void onDisable() override;
};

/// Hides one panel (a notice that does not stop the game), bound to the panel's close button.
class PanelCloser : public engine::Component {
    DW_COMPONENT(PanelCloser)
public:
    engine::Object* panel = nullptr;
    void Close();
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

#pragma once
// The settings panel of the main scene, opened by the gear at the right end of the top bar:
// sound on or off, full screen on or off, and the language (English, Russian or the
// system's). Each choice goes to the front end's preferences service, which keeps it in the
// settings file. Like the other menus it stops the game while it is open (its PopUpOpen).
// A new language takes effect at once: the scene is built again in it and the panel opens
// again over it.
#include <string>

#include "platform/engine/Component.h"

namespace dw::engine {
class Button;
}
namespace dw::services {
class Preferences;
}

namespace dw {

class PopUpOpen;

class SettingsPanel : public engine::Component {
    DW_COMPONENT(SettingsPanel)
public:
    PopUpOpen* opener = nullptr;  ///< opens and closes the panel, stopping and resuming the game
    engine::Button* soundButton = nullptr;
    engine::Button* fullScreenButton = nullptr;
    engine::Button* englishButton = nullptr;
    engine::Button* russianButton = nullptr;
    engine::Button* systemButton = nullptr;
    std::string onText = "On", offText = "Off";

    void Open();
    void Close();
    void ToggleSound();
    void ToggleFullScreen();
    void SetSound(bool on);
    void SetFullScreen(bool on);
    /// "en", "ru", or "system" (or empty): the system's language.
    void ChooseLanguage(const std::string& code);

    /// Shows the choices as they stand (an M or F11 press changes them while it is open).
    void Refresh();

    void start() override;
    void update() override;
    void reflect(engine::Reflection& r) override;

private:
    services::Preferences* preferences() const;
    bool shown() const;
};

}  // namespace dw

/*
 * Each setter ignores a value that changes nothing, stores a new one and writes that one key to
 * the settings file; sound and full screen then call the front end's hook if one is set.
 */
#include "PlayerPreferences.h"

#include <ostream>

namespace dw::app {

PlayerPreferences::PlayerPreferences(const Settings& settings, std::ostream& report)
    : file_(settings.file), report_(report), sound_(settings.sound), language_(settings.language), fullScreen_(settings.fullScreen) {}

void PlayerPreferences::setSound(bool on) {
    if (on == sound_) return;
    sound_ = on;
    keep("sound", onOff(on));
    if (soundChanged) soundChanged(on);
}

void PlayerPreferences::setLanguage(const std::string& code) {
    if (code == language_ || (code != "en" && code != "ru" && !code.empty())) return;
    language_ = code;
    // The empty code is written as "system", which parseSettings turns back into an empty one.
    keep("language", code.empty() ? "system" : code);
}

void PlayerPreferences::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    keep("full_screen", onOff(on));
    if (fullScreenChanged) fullScreenChanged(on);
}

void PlayerPreferences::keep(const std::string& key, const std::string& value) {
    if (!file_.empty()) saveSettings(file_, {{key, value}}, report_);
}

}  // namespace dw::app

#pragma once
// The player's preferences as the settings panel and the window's keys change them: sound,
// language and full screen. The front end provides it (the window, the headless runner):
// it keeps each change in the settings file and makes it felt (sound muted, the window full
// screen). The language here is the choice ("en", "ru", or empty for the system's); the
// game switches its words itself.
#include <string>

namespace dw::services {

class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool sound() const = 0;
    virtual void setSound(bool on) = 0;
    /// "en", "ru", or empty: the system's language.
    virtual const std::string& language() const = 0;
    virtual void setLanguage(const std::string& code) = 0;
    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
};

}  // namespace dw::services

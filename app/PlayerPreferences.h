#pragma once
// The desktop's preferences service: the player's sound, language and full-screen choices,
// each kept in the settings file as soon as it changes (when the game was given one) and
// told to the front end that makes it felt (the window mutes its sound board, covers the
// screen). The headless runner has no window: its changes are kept and only recorded.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "Settings.h"
#include "platform/services/Preferences.h"

namespace dw::app {

class PlayerPreferences : public services::Preferences {
public:
    /// The choices in `settings`, written back to `settings.file` (none: kept in memory only);
    /// problems writing it go to `report`.
    PlayerPreferences(const Settings& settings, std::ostream& report);

    bool sound() const override { return sound_; }
    void setSound(bool on) override;
    const std::string& language() const override { return language_; }
    void setLanguage(const std::string& code) override;
    bool fullScreen() const override { return fullScreen_; }
    void setFullScreen(bool on) override;

    /// Where the choices are written; empty: nowhere.
    const std::filesystem::path& file() const { return file_; }

    /// The front end's hearing of a change, after it is kept.
    std::function<void(bool on)> soundChanged, fullScreenChanged;

private:
    void keep(const std::string& key, const std::string& value);

    std::filesystem::path file_;
    std::ostream& report_;
    bool sound_;
    std::string language_;
    bool fullScreen_;
};

}  // namespace dw::app

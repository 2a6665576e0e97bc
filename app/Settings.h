#pragma once
// The game's settings: read from the settings file in the XDG config directory
// ($XDG_CONFIG_HOME/dicewall/settings.conf, one `key = value` a line, `#` comments),
// then overridden by command-line flags. A malformed file is reported with its line and
// the defaults stand. The settings panel and the window's keys write the player's choices
// back into the same file (saveSettings), keeping every other line.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::app {

struct Settings {
    std::filesystem::path file;     ///< the settings file read, where the player's choices are written back
    std::filesystem::path dataDir;  ///< where the save lives
    std::string language;           ///< "en", "ru", or empty for the system's locale
    bool sound = true;
    bool fullScreen = false;            ///< the window covers the whole screen
    std::string timeEndpoint;           ///< scheme and host of the game's web server
    std::string adverts = "fake";       ///< how rewarded videos behave on the desktop
    std::string storeKey;               ///< sealing key of the save in hex; empty: the installation's key file
    std::string privacyUrl;             ///< scheme and host of the privacy-policy page; empty: the time server's
    double webTimeout = 10;             ///< seconds a web request may take in all
    double webConnectTimeout = 5;       ///< seconds to reach a web server
    std::int32_t missionCycle = 86400;  ///< seconds of server time in a mission cycle
    bool strict = false;                ///< a button or message that names nothing is a reported fault
};

Settings defaultSettings();
std::filesystem::path defaultSettingsFile();
std::filesystem::path defaultDataDir();

/// What came of reading the settings file.
enum class SettingsFile {
    Used,     ///< read (or missing: the defaults stand)
    Ignored,  ///< malformed or unreadable: reported, the defaults kept whole
    Refused,  ///< a directory, device or pipe, or over the size limit: reported; the game does not start
};

/// Reads `file` over `settings`, within bounds (a regular file under files::kMaxInputBytes,
/// lines under files::kMaxLineLength; a leading byte-order mark is skipped). Each problem
/// is written to `report` as "FILE:LINE: message"; on any problem the defaults are kept whole.
SettingsFile readSettingsFile(const std::filesystem::path& file, Settings& settings, std::ostream& report);
/// Reads the settings in `text` (the contents of `file`) over `settings`; false, with the
/// problems reported and the defaults kept whole, when any line is at fault.
bool parseSettings(std::string_view text, const std::filesystem::path& file, Settings& settings, std::ostream& report);

/// The `key = value` lines that saveSettings writes, in the order given.
struct SettingChange {
    std::string key, value;
};

/// Writes `changes` into `file`, keeping every other line and comment as it stands: a line
/// that sets a changed key gets its new value, a key the file lacks is added at its end. The
/// new file replaces the old in one step (written beside it, then renamed). A file with
/// faulty lines is first kept whole beside it as FILE.bad, and its faulty lines are turned
/// into comments, so the next start reads the file. A file that cannot be read, or is no
/// regular file, is left alone. Problems go to `report`; false when nothing was written.
bool saveSettings(const std::filesystem::path& file, const std::vector<SettingChange>& changes, std::ostream& report);

/// How a flag is written in the settings file: "on" or "off".
inline const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace dw::app

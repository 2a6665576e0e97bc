#pragma once
// The seam to the SDL window front end, which is a module of its own (dicewall-window.so):
// a run without a window never loads SDL, its fonts, sound and image libraries or the
// display's. The module is opened as the window opens or the reminders' icons are first
// painted; it carries its own copy of the game, so only these plain values cross over.
// Programs that link the window's code in (tests, build tools) use it without the module.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "Settings.h"
#include "platform/services/DesktopNotifications.h"

namespace dw::app {

struct WindowOptions {
    std::string script;                      ///< console script run first; "-" reads standard input; empty: none
    std::optional<std::uint32_t> seed;       ///< the random source's seed
    std::optional<int> frames;               ///< frames of play after the script, then the window closes
    std::filesystem::path screenshot;        ///< PNG written when the script or the frames end, and by F12
    std::filesystem::path screenshotFolder;  ///< where F12 writes when no screenshot file is named
};

/// How a windowed run went: `opened` is false when this machine has no display (or the
/// window module is missing), which `whyNot` explains; the caller then runs without a window.
struct WindowRun {
    bool opened = false;
    int exitCode = 0;
    std::string whyNot;
};

/// What the window module offers, under the one name it exports.
struct WindowEntry {
    WindowRun (*runWindowed)(const Settings& settings, const WindowOptions& options);
    services::IconFiles (*cacheReminderIcons)(const std::filesystem::path& folder, std::ostream& report);
};

/// The window's entry: the linked-in one, else the module's (opened once, kept open);
/// null, with the reason in `whyNot`, when the module cannot be opened.
const WindowEntry* windowEntry(std::string& whyNot);

/// Plays the game in a window, when there is a display and the module opens.
WindowRun openWindow(const Settings& settings, const WindowOptions& options);

/// The reminders' icons in `folder` (see cacheReminderIcons); none, told on `report`,
/// without the window module.
services::IconFiles reminderIcons(const std::filesystem::path& folder, std::ostream& report);

}  // namespace dw::app

/// The module's export.
extern "C" const dw::app::WindowEntry* dicewall_window_entry();

#pragma once
// The reminders' pictures, drawn by the game with its own picture code: "small_icon", a
// die face (24 px), and "large_icon", a die and a coin on a board cell (96 px). They are
// painted once into an icon folder of the save and handed to the desktop as files.
#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/services/DesktopNotifications.h"

namespace dw::app {

struct ReminderIcon {
    std::string_view name;  ///< the icon name the reminders carry
    int size = 0;           ///< pixels, width and height
};
inline constexpr std::array<ReminderIcon, 2> kReminderIcons{{{"small_icon", 24}, {"large_icon", 96}}};

/// Makes sure `folder` holds a PNG of each reminder icon at its size, painting those that
/// are missing or damaged, and gives their files (absolute paths) by icon name. An icon
/// that cannot be written is told on `report` and left out: its reminders show without it.
services::IconFiles cacheReminderIcons(const std::filesystem::path& folder, std::ostream& report);

/// Paints `icon` as a PNG at `file` (the build paints the desktop's icons this way); false
/// with the reason in `problem`.
bool paintIconFile(const ReminderIcon& icon, const std::filesystem::path& file, std::string& problem);

}  // namespace dw::app

#pragma once
// The game's settings as a test that writes them starts from: the defaults, in English, with
// the settings file in a folder of the test's own.
#include <filesystem>

#include "Settings.h"

namespace dw::test {

inline app::Settings englishSettingsIn(const std::filesystem::path& folder) {
    app::Settings s = app::defaultSettings();
    s.file = folder / "settings.conf";
    s.language = "en";
    return s;
}

}  // namespace dw::test

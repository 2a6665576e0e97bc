#pragma once
// The headless runner: the whole game without a window, driven by a console script.
#include <cstdint>
#include <optional>
#include <string>

#include "Settings.h"

namespace dw::app {

struct HeadlessOptions {
    std::string script;  ///< a file, or "-" for standard input
    std::optional<std::uint32_t> seed;
};

/// Runs the script and returns the console's exit code; the game quits at the end of it.
int runHeadless(const Settings& settings, const HeadlessOptions& options);

}  // namespace dw::app

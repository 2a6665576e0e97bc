// Finding and opening the window module: next to the program in the build tree, in the
// installed library folder under the program's prefix.
#include "WindowFrontEnd.h"

#include <dlfcn.h>

#include <cstdlib>
#include <ostream>
#include <system_error>
#include <vector>

// Linked in by programs that carry the window's code; otherwise null, and the module is opened.
extern "C" __attribute__((weak)) const dw::app::WindowEntry* dicewall_window_entry();

namespace dw::app {

namespace {

// The places to look, in the order they are tried. The folder comes from the running program's own
// link in /proc, so the current directory has no say as long as that link can be read.
std::vector<std::filesystem::path> moduleCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {DICEWALL_WINDOW_MODULE};
    const std::filesystem::path folder = program.parent_path();
    // The normal form folds ".." steps by text alone, so a folder such as /opt/bin/../lib shows as
    // /opt/lib in the message that lists the places tried.
    return {folder / DICEWALL_WINDOW_MODULE, (folder / DICEWALL_INSTALLED_MODULE_DIR / DICEWALL_WINDOW_MODULE).lexically_normal()};
}

// The first candidate that exists decides the outcome: if it fails to load or lacks the entry, the
// search ends with that reason and does not fall through to the next place. Only absent files are
// gathered in `tried`.
const WindowEntry* openModule(std::string& whyNot) {
    std::string tried;
    for (const std::filesystem::path& file : moduleCandidates()) {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            tried += (tried.empty() ? "" : ", ") + file.string();
            continue;
        }
        // RTLD_NOW resolves the module's functions here, so an unresolved one fails with a message
        // instead of in mid-play. RTLD_LOCAL keeps its symbols out of the lookup for libraries
        // loaded later. The handle is never closed, because the returned entry points into the
        // module.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // Read straight after the failed dlopen, since a later dl call would replace the
            // message.
            whyNot = dlerror();
            return nullptr;
        }
        auto* entry = reinterpret_cast<decltype(&dicewall_window_entry)>(dlsym(module, "dicewall_window_entry"));
        if (entry) return entry();
        whyNot = file.string() + " is not the window module";
        return nullptr;
    }
    whyNot = "the window module is not installed (looked for " + tried + ")";
    return nullptr;
}

// Only presence counts: a variable set to an empty string still names a display here.
bool displayNamed() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

const WindowEntry* windowEntry(std::string& whyNot) {
    // A weak function that no object defines has a null address, so this tests whether the
    // window's code is linked in.
    if (dicewall_window_entry) return dicewall_window_entry();
    // Both statics are set on the first call, so the module is searched for once and a failure is
    // final for the process. `failure` comes first because opening fills it; later callers get the
    // same reason copied out.
    static std::string failure;
    static const WindowEntry* opened = openModule(failure);
    whyNot = failure;
    return opened;
}

WindowRun openWindow(const Settings& settings, const WindowOptions& options) {
    WindowRun run;
    // Tested before the entry is asked for, so a machine without a display does not load the
    // module at all.
    if (!displayNamed()) {
        run.whyNot = "DISPLAY and WAYLAND_DISPLAY are unset";
        return run;
    }
    const WindowEntry* entry = windowEntry(run.whyNot);
    return entry ? entry->runWindowed(settings, options) : run;
}

services::IconFiles reminderIcons(const std::filesystem::path& folder, std::ostream& report) {
    std::string whyNot;
    const WindowEntry* entry = windowEntry(whyNot);
    if (entry) return entry->cacheReminderIcons(folder, report);
    report << "dicewall: the reminders show without icons: " << whyNot << "\n";
    return {};
}

}  // namespace dw::app

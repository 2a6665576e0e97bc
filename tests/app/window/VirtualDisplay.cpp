/*
 * Runs an Xvfb process for the object's lifetime and builds the environment that sends a game to
 * its display, the display number being read from the server's output.
 */
#include "VirtualDisplay.h"

#include <signal.h>

namespace dw::test {

VirtualDisplay::VirtualDisplay(int width, int height) {
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -displayfd: the server takes the first free display and writes its number to our pipe.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    if (!server_->started()) return;
    // The line "7" becomes ":7"; with no line, or an empty one, name_ stays empty and ready() is
    // false.
    if (auto number = server_->readLine(ChildProcess::Seconds(30)); number && !number->empty()) name_ = ":" + *number;
}

VirtualDisplay::~VirtualDisplay() {
    if (!server_ || !server_->started()) return;
    // The signal goes first, so the wait is for a server already asked to end.
    server_->signal(SIGTERM);
    server_->wait(ChildProcess::Seconds(10));
}

std::map<std::string, std::string> VirtualDisplay::gameEnvironment(const std::filesystem::path& home) const {
    return {{"DISPLAY", name_},
            {"SDL_VIDEODRIVER", "x11"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_DATA_HOME", (home / "data").string()}};
}

}  // namespace dw::test

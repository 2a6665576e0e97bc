#pragma once
// An X server of its own for a test (Xvfb), on a display number it picks itself among the
// free ones; stopped with the object.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace dw::test {

class VirtualDisplay {
public:
    static bool installed() { return !findProgram("Xvfb").empty(); }

    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return !name_.empty(); }
    /// The DISPLAY value of the server, ":N".
    const std::string& name() const { return name_; }

    /// The environment of a game run in a window on this display, sound off, with its
    /// settings and data folders under `home`.
    std::map<std::string, std::string> gameEnvironment(const std::filesystem::path& home) const;

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

}  // namespace dw::test

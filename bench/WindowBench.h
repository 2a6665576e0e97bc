#pragma once
// What the window benches share: a display to draw on (the one DISPLAY names, or an Xvfb of
// their own at a phone's screen size), the game's window opened on software OpenGL at that
// size, the process's CPU time over all its threads (the GL driver draws on threads of its
// own) and its resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/window/VirtualDisplay.h"
#include "window/Window.h"

namespace dw::bench {

inline constexpr int kPhoneWidth = 1080, kPhoneHeight = 1920;

/// DISPLAY as it was, or a virtual X server started for the bench when none is named.
class BenchDisplay {
public:
    BenchDisplay() {
        if (const char* named = std::getenv("DISPLAY"); named && *named) {
            ready_ = true;
            return;
        }
        if (!test::VirtualDisplay::installed()) return;
        server_ = std::make_unique<test::VirtualDisplay>(kPhoneWidth, kPhoneHeight);
        if (!server_->ready()) return;
        setenv("DISPLAY", server_->name().c_str(), 1);
        ready_ = true;
    }
    ~BenchDisplay() {
        if (server_) unsetenv("DISPLAY");
    }
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;
    bool ready() const { return ready_; }

private:
    std::unique_ptr<test::VirtualDisplay> server_;
    bool ready_ = false;
};

/// The game's window at a phone's size, drawn by Mesa's software OpenGL; null, with the
/// bench stopped and the reason given, when no window opens.
inline std::unique_ptr<app::Window> phoneWindow(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::string whyNot;
    auto window = app::Window::open(whyNot);
    if (!window) {
        state.SkipWithError(("no window opens: " + whyNot).c_str());
        return nullptr;
    }
    window->resize(kPhoneWidth, kPhoneHeight);
    return window;
}

/// Seconds of CPU the whole process used so far, every thread counted.
inline double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Resident memory now and at its peak, in megabytes (from /proc/self/status).
struct Resident {
    double now = 0, peak = 0;
};
inline Resident residentMegabytes() {
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string field;
    double kilobytes = 0;
    while (status >> field) {
        if (field == "VmRSS:" && status >> kilobytes) resident.now = kilobytes / 1024;
        else if (field == "VmHWM:" && status >> kilobytes) resident.peak = kilobytes / 1024;
    }
    return resident;
}

}  // namespace dw::bench

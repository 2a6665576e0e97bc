// What a run without a window loads: the window, sound, notification and HTTP libraries are
// opened only as they are first needed, so a headless frame never maps them. The loader's
// audit module lists every shared object the real program loads, dlopen'd ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

struct StartCase {
    const char* what;
    std::vector<std::string> flags;
    std::vector<std::string> loaded;     ///< parts of library names the run must load
    std::vector<std::string> notLoaded;  ///< and those it must not
    friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }
};

const std::vector<std::string> kWindowAndDesktop{"libSDL2", "libX11", "libwayland", "libpulse", "libnotify", "dicewall-window"};

class LoadedLibraries : public ::testing::Test {
protected:
    /// The libraries one headless frame of the program loads with `flags` (and `env`).
    std::vector<std::string> loadedBy(const std::vector<std::string>& flags, std::map<std::string, std::string> env = {},
                                      std::string* output = nullptr) {
        const char* binary = std::getenv("DICEWALL_BINARY");
        if (!binary) {
            ADD_FAILURE() << "DICEWALL_BINARY is not set";
            return {};
        }
        const auto script = scratch_.path() / "frame.script";
        std::ofstream(script) << "frames 1\nexpect scene Loader\n";
        const auto report = scratch_.path() / "loaded.txt";
        std::vector<std::string> argv{binary, "--script", script.string(), "--data-dir", (scratch_.path() / "save").string()};
        argv.insert(argv.end(), flags.begin(), flags.end());
        env["LD_AUDIT"] = DICEWALL_LOAD_AUDIT;
        env["DICEWALL_LOAD_REPORT"] = report.string();
        std::string printed;
        auto code = ChildProcess::run(argv, env, &printed);
        EXPECT_EQ(code, 0) << printed;
        if (output) *output = printed;
        std::vector<std::string> names;
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);) names.push_back(line);
        return names;
    }

    TempDir scratch_;
};

class StartLibraries : public LoadedLibraries, public ::testing::WithParamInterface<StartCase> {};

bool anyNamed(const std::vector<std::string>& names, const std::string& part) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return name.find(part) != std::string::npos; });
}

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

TEST_P(StartLibraries, AHeadlessFrameLoadsOnlyWhatItUses) {
    const StartCase& c = GetParam();
    const std::vector<std::string> names = loadedBy(c.flags);
    for (const std::string& part : c.loaded) EXPECT_TRUE(anyNamed(names, part)) << part << " in\n"
                                                                                << listed(names);
    for (const std::string& part : c.notLoaded) EXPECT_FALSE(anyNamed(names, part)) << part << " in\n"
                                                                                    << listed(names);
    for (const std::string& part : kWindowAndDesktop) EXPECT_FALSE(anyNamed(names, part)) << part << " in\n"
                                                                                          << listed(names);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StartLibraries,
    ::testing::Values(
        // The game asks its own server in-process: no HTTP library, no server library.
        StartCase{"OwnServer", {"--headless"}, {"libsqlite3", "libsodium"}, {"libcurl", "libmicrohttpd", "libgnutls"}},
        // A real time endpoint: libcurl is opened for the first request.
        StartCase{"RealEndpoint", {"--headless", "--time-endpoint", "http://127.0.0.1:9"}, {"libcurl"}, {"libmicrohttpd"}},
        StartCase{"NoServer", {"--headless", "--time-endpoint", "none"}, {"libsqlite3"}, {"libcurl", "libmicrohttpd"}}),
    [](const ::testing::TestParamInfo<StartCase>& run) { return std::string(run.param.what); });

// A display that is not there, for a run that opens the window module and SDL and then plays
// on without a window. SDL unloads the display libraries it tried, with what they allocated,
// so a sanitizer build's leak check at exit could not even name them: it is left out here.
const std::map<std::string, std::string> kMissingDisplay{
    {"DISPLAY", "dicewall-no-display.invalid:0"}, {"WAYLAND_DISPLAY", "dicewall-none"}, {"ASAN_OPTIONS", "detect_leaks=0"}};

// A display named: the program opens the window module (found beside it in the build tree)
// and SDL with it, whether or not the display is there (without one it plays on headless).
TEST_F(LoadedLibraries, TheWindowModuleIsOpenedAsTheWindowOpens) {
    std::string output;
    const std::vector<std::string> names = loadedBy({"--frames", "1", "--mute"}, kMissingDisplay, &output);
    EXPECT_TRUE(anyNamed(names, "dicewall-window.so")) << listed(names);
    EXPECT_TRUE(anyNamed(names, "libSDL2")) << listed(names);
    EXPECT_EQ(output.find("window module"), std::string::npos) << output;
}

}  // namespace
}  // namespace dw::test

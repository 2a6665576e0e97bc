// The installed game: `cmake --install` into a staging folder lays every file in its
// standard place, the desktop entry and the metainfo pass their validators, the service is
// hardened, the installed game plays headless on the assets installed beside it and opens
// its installed window module, and `cpack -G DEB` makes a package that depends on the
// libraries the programs link or open.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {
namespace fs = std::filesystem;

constexpr const char* kAppId = "org.dicewall.Dicewall";
constexpr std::array kIconSizes{48, 64, 128, 256};

struct Outcome {
    std::optional<int> code;
    std::string output;  ///< standard output and error
};

Outcome runProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
                   ChildProcess::Seconds limit = ChildProcess::Seconds(120)) {
    std::vector<std::string> shell{"/bin/sh", "-c", R"(exec "$0" "$@" 2>&1)"};
    shell.insert(shell.end(), argv.begin(), argv.end());
    Outcome run;
    run.code = ChildProcess::run(shell, env, &run.output, limit);
    return run;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Width and height from a PNG's header, or none when the file is no PNG.
std::optional<std::pair<int, int>> pngSize(const fs::path& file) {
    const std::string bytes = readFile(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    auto bigEndian = [&](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return std::pair{bigEndian(16), bigEndian(20)};
}

/// One install into a staging folder, shared by the suite.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        staging_ = new TempDir;
        install_ = new Outcome(runProgram({DICEWALL_CMAKE, "--install", DICEWALL_BUILD_DIR, "--prefix", prefix().string()}));
    }
    static void TearDownTestSuite() {
        delete install_;
        delete staging_;
    }
    void SetUp() override { ASSERT_EQ(install_->code, 0) << install_->output; }

    static fs::path prefix() { return staging_->path() / "usr"; }
    static fs::path desktopEntry() { return prefix() / "share/applications" / (std::string(kAppId) + ".desktop"); }
    static fs::path metainfo() { return prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml"); }
    static fs::path windowModule() { return prefix() / DICEWALL_MODULE_DIR / "dicewall-window.so"; }
    static fs::path unit() { return prefix() / "lib/systemd/system/dicewall-timeserver.service"; }

    /// The installed game run headless on `script`, with no assets named by the environment.
    static Outcome playInstalled(const std::string& script) {
        TempDir scratch;
        const fs::path file = scratch.path() / "play.script";
        std::ofstream(file) << script;
        return runProgram({(prefix() / "bin/dicewall").string(), "--headless", "--script", file.string(), "--data-dir",
                           (scratch.path() / "data").string()},
                          {{"DICEWALL_ASSETS", ""}});
    }

    static TempDir* staging_;
    static Outcome* install_;
};
TempDir* InstalledGame::staging_ = nullptr;
Outcome* InstalledGame::install_ = nullptr;

TEST_F(InstalledGame, EveryFileIsInItsStandardPlace) {
    for (const char* file :
         {"bin/dicewall", "bin/dicewall-timeserver", "share/dicewall/assets/GameResources.json",
          "share/dicewall/assets/lang/ru.json", "share/man/man1/dicewall.1", "share/man/man1/dicewall-timeserver.1",
          "share/dicewall-timeserver/nginx/dicewall-timeserver.conf", "share/dicewall-timeserver/nginx/utc.conf",
          "share/dicewall-timeserver/www/privacy-policy/index.html", "lib/systemd/system/dicewall-timeserver.service"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
    EXPECT_TRUE(fs::is_regular_file(windowModule()));
    EXPECT_TRUE(fs::is_regular_file(desktopEntry()));
    EXPECT_TRUE(fs::is_regular_file(metainfo()));
}

TEST_F(InstalledGame, TheIconsArePaintedAtEveryHicolorSize) {
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto painted = pngSize(prefix() / "share/icons/hicolor" / folder / "apps" / (std::string(kAppId) + ".png"));
        ASSERT_TRUE(painted) << folder;
        EXPECT_EQ(*painted, std::pair(size, size)) << folder;
    }
}

TEST_F(InstalledGame, TheManualPagesAreTheProgramsHelp) {
    for (const auto& [page, option] : std::map<std::string, std::string>{{"dicewall.1", "headless"},
                                                                         {"dicewall-timeserver.1", "privacy"}}) {
        const std::string text = readFile(prefix() / "share/man/man1" / page);
        EXPECT_NE(text.find(".TH"), std::string::npos) << page;
        EXPECT_NE(text.find(option), std::string::npos) << page;
    }
}

TEST_F(InstalledGame, TheDesktopEntryAndTheMetainfoPassTheirValidators) {
    const std::string desktopValidate = findProgram("desktop-file-validate");
    const std::string appstream = findProgram("appstreamcli");
    if (desktopValidate.empty() || appstream.empty())
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed (scripts/setup.sh installs them)";
    const Outcome desktop = runProgram({desktopValidate, desktopEntry().string()});
    EXPECT_EQ(desktop.code, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");  // warnings and hints come without a failing exit code
    const Outcome meta = runProgram({appstream, "validate", "--no-net", metainfo().string()});
    EXPECT_EQ(meta.code, 0) << meta.output;
}

TEST_F(InstalledGame, TheServiceIsHardened) {
    const std::string analyze = findProgram("systemd-analyze");
    if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed";
    // Exposure runs from 0 (locked down) to 10; systemd calls 2 or less "OK".
    const Outcome security = runProgram({analyze, "security", "--offline=yes", "--threshold=20", unit().string()});
    EXPECT_EQ(security.code, 0) << security.output;
    const std::string text = readFile(unit());
    for (const char* setting : {"DynamicUser=yes", "ProtectSystem=strict", "NoNewPrivileges=yes"})
        EXPECT_NE(text.find(setting), std::string::npos) << setting;
}

// The unit and the site are written for the prefix installed to, not the one configured.
TEST_F(InstalledGame, TheServiceAndTheSiteNameTheInstalledFiles) {
    const std::map<fs::path, std::string> named{
        {unit(), "ExecStart=" + (prefix() / "bin/dicewall-timeserver").string() + " "},
        {prefix() / "share/dicewall-timeserver/nginx/dicewall-timeserver.conf",
         "root " + (prefix() / "share/dicewall-timeserver/www").string() + ";"}};
    for (const auto& [file, line] : named) EXPECT_NE(readFile(file).find(line), std::string::npos) << file << ": " << line;
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/dicewall-timeserver/www/privacy-policy/index.html"));
}

// The installed game finds its window module in the installed library folder: with a
// display named (one that is not there, or a real one for a frame) it opens the module, not
// the build tree's, and never says the module is missing.
TEST_F(InstalledGame, TheInstalledGameOpensItsInstalledWindowModule) {
    TempDir scratch;
    const fs::path report = scratch.path() / "loaded.txt";
    const Outcome played = runProgram({(prefix() / "bin/dicewall").string(), "--frames", "1", "--mute", "--data-dir",
                                       (scratch.path() / "data").string()},
                                      {{"DISPLAY", "dicewall-no-display.invalid:0"},
                                       {"WAYLAND_DISPLAY", "dicewall-none"},
                                       // SDL unloads the display libraries it tried with what they allocated,
                                       // which a sanitizer build's leak check could not name
                                       {"ASAN_OPTIONS", "detect_leaks=0"},
                                       {"LD_AUDIT", DICEWALL_LOAD_AUDIT},
                                       {"DICEWALL_LOAD_REPORT", report.string()}});
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_EQ(played.output.find("window module"), std::string::npos) << played.output;
    EXPECT_NE(readFile(report).find(windowModule().string()), std::string::npos) << readFile(report);
}

// The installed game plays on the assets installed beside it: the source tree's are still
// there, so a staged asset taken away must be missed.
TEST_F(InstalledGame, TheInstalledGamePlaysOnItsInstalledAssets) {
    const std::string script = "frames 5\nexpect scene MainScene\n";
    const Outcome played = playInstalled(script);
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_EQ(played.output.find("missing"), std::string::npos) << played.output;

    const fs::path table = prefix() / "share/dicewall/assets/tables/tower_damage.json";
    const fs::path aside = staging_->path() / "tower_damage.json";
    fs::rename(table, aside);
    const Outcome missing = playInstalled(script);
    fs::rename(aside, table);
    EXPECT_NE(missing.output.find(table.string() + ": missing file"), std::string::npos) << missing.output;
}

TEST_F(InstalledGame, TheDebianPackageDependsOnTheRuntimeLibraries) {
    const std::string dpkgDeb = findProgram("dpkg-deb");
    if (dpkgDeb.empty() || findProgram("dpkg-shlibdeps").empty())
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed (the Debian package dpkg-dev)";
    TempDir out;
    const Outcome pack = runProgram({DICEWALL_CPACK, "-G", "DEB", "--config", std::string(DICEWALL_BUILD_DIR) + "/CPackConfig.cmake",
                                     "-B", out.path().string()},
                                    {}, ChildProcess::Seconds(240));
    ASSERT_EQ(pack.code, 0) << pack.output;
    fs::path package;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") package = entry.path();
    ASSERT_FALSE(package.empty()) << pack.output;
    const Outcome depends = runProgram({dpkgDeb, "--field", package.string(), "Depends"});
    ASSERT_EQ(depends.code, 0) << depends.output;
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libcurl4", "libmicrohttpd12", "libnotify4", "libsqlite3-0",
                                "libsodium23", "fonts-dejavu-core"})
        EXPECT_NE(depends.output.find(library), std::string::npos) << library << " in " << depends.output;
    const fs::path unpacked = out.path() / "unpacked";
    const Outcome extract = runProgram({dpkgDeb, "--extract", package.string(), unpacked.string()});
    ASSERT_EQ(extract.code, 0) << extract.output;
    for (const char* file : {"usr/bin/dicewall", "usr/share/applications/org.dicewall.Dicewall.desktop"})
        EXPECT_TRUE(fs::is_regular_file(unpacked / file)) << file;
    EXPECT_TRUE(fs::is_regular_file(unpacked / "usr" / DICEWALL_MODULE_DIR / "dicewall-window.so"));
    EXPECT_NE(readFile(unpacked / "usr/lib/systemd/system/dicewall-timeserver.service")
                  .find("ExecStart=/usr/bin/dicewall-timeserver "),
              std::string::npos);
}

}  // namespace
}  // namespace dw::test

// The settings file: values, flags' precedence is main's; a malformed file keeps the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Settings.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

std::filesystem::path writeFile(const TempDir& dir, const std::string& text) {
    auto file = dir.path() / "settings.conf";
    std::ofstream(file) << text;
    return file;
}

TEST(Settings, ReadsEveryKey) {
    TempDir dir;
    auto file = writeFile(dir, "# mine\ndata_dir = /tmp/save\nlanguage = ru\nsound = off\n\ntime_endpoint = https://example.test\nadverts = none\n");
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_TRUE(app::readSettingsFile(file, s, report));
    EXPECT_EQ(s.dataDir, "/tmp/save");
    EXPECT_EQ(s.language, "ru");
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.timeEndpoint, "https://example.test");
    EXPECT_EQ(s.adverts, "none");
    EXPECT_EQ(report.str(), "");
}

TEST(Settings, AMalformedFileIsReportedWithItsLineAndTheDefaultsStand) {
    TempDir dir;
    auto file = writeFile(dir, "language = ru\nsound maybe\nwhatever = 1\n");
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_FALSE(app::readSettingsFile(file, s, report));
    EXPECT_NE(report.str().find("settings.conf:2: expected `key = value`"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("settings.conf:3: unknown setting 'whatever'"), std::string::npos);
    EXPECT_EQ(s.language, "");  // the good line is not taken either
    EXPECT_TRUE(s.sound);
}

TEST(Settings, WebTimeOutsAndTheMissionCycleAreSecondsInRange) {
    TempDir dir;
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_TRUE(app::readSettingsFile(writeFile(dir, "web_timeout = 2.5\nweb_connect_timeout = 1\nmission_cycle = 3600\n"), s, report));
    EXPECT_EQ(s.webTimeout, 2.5);
    EXPECT_EQ(s.webConnectTimeout, 1);
    EXPECT_EQ(s.missionCycle, 3600);
    for (const char* bad : {"web_timeout = 0", "web_timeout = 601", "web_connect_timeout = soon", "mission_cycle = 0.5",
                            "mission_cycle = 86400.5", "mission_cycle = 9000000"}) {
        app::Settings fresh = app::defaultSettings();
        EXPECT_FALSE(app::readSettingsFile(writeFile(dir, bad), fresh, report)) << bad;
        EXPECT_EQ(fresh.webTimeout, 10) << bad;
        EXPECT_EQ(fresh.missionCycle, 86400) << bad;
    }
}

TEST(Settings, AMissingFileIsNoError) {
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_TRUE(app::readSettingsFile("/nonexistent/dicewall/settings.conf", s, report));
    EXPECT_EQ(report.str(), "");
}

TEST(Settings, TheSaveLivesInTheXdgDataDirectory) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    EXPECT_EQ(app::defaultDataDir(), "/tmp/xdg-data/dicewall");
    EXPECT_EQ(app::defaultSettingsFile(), "/tmp/xdg-config/dicewall/settings.conf");
}

}  // namespace
}  // namespace dw::test

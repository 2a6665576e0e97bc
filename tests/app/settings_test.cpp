// The settings file: values, flags' precedence is main's; a malformed file keeps the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Game.h"
#include "Settings.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// Each call overwrites the same settings.conf, so a loop can reuse one TempDir. The stream is a
// temporary that is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed to the reader.
std::filesystem::path writeFile(const TempDir& dir, const std::string& text) {
    auto file = dir.path() / "settings.conf";
    std::ofstream(file) << text;
    return file;
}

TEST(Settings, ReadsEveryKey) {
    TempDir dir;
    // The comment line and the blank line are there to be passed over: the empty report at the end
    // shows that neither counts as malformed.
    auto file = writeFile(dir, "# mine\ndata_dir = /tmp/save\nlanguage = ru\nsound = off\n\ntime_endpoint = https://example.test\nadverts = none\nstrict = on\n");
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_EQ(app::SettingsFile::Used, app::readSettingsFile(file, s, report));
    EXPECT_EQ(s.dataDir, "/tmp/save");
    EXPECT_EQ(s.language, "ru");
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.timeEndpoint, "https://example.test");
    EXPECT_EQ(s.adverts, "none");
    EXPECT_TRUE(s.strict);
    // The parsed flag must also survive the step from Settings to the options the game is built
    // with.
    EXPECT_TRUE(app::gameOptionsFrom(s).strict) << "the game runs strict";
    EXPECT_EQ(report.str(), "");
}

TEST(Settings, AMalformedFileIsReportedWithItsLineAndTheDefaultsStand) {
    TempDir dir;
    auto file = writeFile(dir, "language = ru\nsound maybe\nwhatever = 1\nstrict = maybe\n");
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_EQ(app::SettingsFile::Ignored, app::readSettingsFile(file, s, report));
    EXPECT_NE(report.str().find("settings.conf:2: expected `key = value`"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("settings.conf:3: unknown setting 'whatever'"), std::string::npos);
    EXPECT_NE(report.str().find("settings.conf:4: strict must be on or off"), std::string::npos);
    EXPECT_EQ(s.language, "");  // the good line is not taken either
    EXPECT_TRUE(s.sound);
}

TEST(Settings, WebTimeOutsAndTheMissionCycleAreSecondsInRange) {
    TempDir dir;
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_EQ(app::SettingsFile::Used, app::readSettingsFile(writeFile(dir, "web_timeout = 2.5\nweb_connect_timeout = 1\nmission_cycle = 3600\n"), s, report));
    EXPECT_EQ(s.webTimeout, 2.5);
    EXPECT_EQ(s.webConnectTimeout, 1);
    EXPECT_EQ(s.missionCycle, 3600);
    // web_timeout is refused at both ends, 0 and 601, and a word is no number. mission_cycle turns
    // down 0.5 and 86400.5, although web_timeout accepts the fraction 2.5 above.
    for (const char* bad : {"web_timeout = 0", "web_timeout = 601", "web_connect_timeout = soon", "mission_cycle = 0.5",
                            "mission_cycle = 86400.5", "mission_cycle = 9000000"}) {
        // New settings for each case, so the defaults checked below cannot be left over from an
        // earlier pass. The report is shared and only collects text here.
        app::Settings fresh = app::defaultSettings();
        // These texts end without a newline, so the last line must be parsed even when nothing
        // terminates it.
        EXPECT_EQ(app::SettingsFile::Ignored, app::readSettingsFile(writeFile(dir, bad), fresh, report)) << bad;
        EXPECT_EQ(fresh.webTimeout, 10) << bad;
        EXPECT_EQ(fresh.missionCycle, 86400) << bad;
    }
}

TEST(Settings, AMissingFileIsNoError) {
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    // A missing file gives Used, the same result as a file read without complaint, and leaves the
    // report empty.
    EXPECT_EQ(app::SettingsFile::Used, app::readSettingsFile("/nonexistent/dicewall/settings.conf", s, report));
    EXPECT_EQ(report.str(), "");
}

TEST(Settings, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    TempDir dir;
    // A hex escape swallows every hex digit that follows it. The l of language ends the last one;
    // a key starting with a to f, such as data_dir, would need the literal split after the mark.
    auto file = writeFile(dir, "\xEF\xBB\xBFlanguage = ru\n");
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_EQ(app::SettingsFile::Used, app::readSettingsFile(file, s, report));
    EXPECT_EQ(s.language, "ru");
    EXPECT_EQ(report.str(), "");
}

TEST(Settings, AnOverlongLineIsReportedAndTheDefaultsStand) {
    TempDir dir;
    // The second line is 12 + 10000 = 10012 bytes, over the limit of 8192. Its path is absolute,
    // so length is its only fault.
    auto file = writeFile(dir, "language = ru\ndata_dir = /" + std::string(10000, 'd') + "\n");
    app::Settings s = app::defaultSettings();
    std::ostringstream report;
    EXPECT_EQ(app::SettingsFile::Ignored, app::readSettingsFile(file, s, report));
    EXPECT_NE(report.str().find("settings.conf:2: longer than 8192 bytes"), std::string::npos) << report.str();
    EXPECT_EQ(s.language, "");
}

// A save folder that moves with the current folder, or an address the game would not ask or
// open, is a bad line like any other: reported with its line, and the defaults stand.
TEST(Settings, ARelativeSaveFolderOrAnAddressThatIsNotTheWebIsReportedWithItsLine) {
    struct Case {
        // Names the case in failure messages; it is not passed to the reader.
        const char* guards;
        const char* line;
        // Only the start of the expected message, matched right after the file name and line
        // number.
        const char* said;
    };
    const Case cases[] = {
        {"a relative save folder", "data_dir = saves/mine", "data_dir must be an absolute path"},
        {"a save folder under the current one", "data_dir = ./here", "data_dir must be an absolute path"},
        {"a time server reached by file", "time_endpoint = file:///etc/passwd", "time_endpoint must be none or an http"},
        {"a time server with no scheme", "time_endpoint = time.example.org", "time_endpoint must be none or an http"},
        {"a time server named by scheme alone", "time_endpoint = https://", "time_endpoint must be none or an http"},
        {"a privacy page run as a script", "privacy_url = javascript:alert(1)", "privacy_url must be an http"},
        {"a privacy page over ftp", "privacy_url = ftp://example.org", "privacy_url must be an http"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        app::Settings s = app::defaultSettings();
        // A new report for each case matters: several neighbours expect the same message, and a
        // shared stream would let one pass on the text of the one before.
        std::ostringstream report;
        EXPECT_EQ(app::SettingsFile::Ignored, app::readSettingsFile(writeFile(dir, std::string("language = ru\n") + c.line + "\n"), s, report))
            << c.guards;
        EXPECT_NE(report.str().find(std::string("settings.conf:2: ") + c.said), std::string::npos) << c.guards << ": " << report.str();
        EXPECT_EQ(s.dataDir, app::defaultDataDir()) << c.guards;
        EXPECT_EQ(s.timeEndpoint, "") << c.guards;
        EXPECT_EQ(s.privacyUrl, "") << c.guards;
    }
    // The accepted counterparts: the word none, plain http with a port, https, and an absolute
    // folder.
    for (const char* good : {"time_endpoint = none", "time_endpoint = http://127.0.0.1:8080", "privacy_url = https://example.org",
                             "data_dir = /srv/dicewall"}) {
        app::Settings s = app::defaultSettings();
        std::ostringstream report;
        EXPECT_EQ(app::SettingsFile::Used, app::readSettingsFile(writeFile(dir, good), s, report)) << good << ": " << report.str();
    }
}

// What is not a file, or is too big to be settings, is refused before a byte is read.
TEST(Settings, ADirectoryADeviceOrAnOversizedFileIsRefused) {
    TempDir dir;
    const auto big = dir.path() / "big.conf";
    // 5 MiB is 5242880 bytes against a limit of 4194304. The temporary stream closes here, so the
    // full size is on disk before the file is checked.
    std::ofstream(big) << std::string(5 * 1024 * 1024, '#');
    struct Case {
        std::filesystem::path file;
        const char* said;
    };
    // The two devices never reach an end of file, so reading them to the end would not finish;
    // they have to be recognised by their kind.
    for (const Case& c : {Case{dir.path(), "is a directory, not a file"}, Case{"/dev/zero", "is a device, not a file"},
                          Case{"/dev/urandom", "is a device, not a file"}, Case{big, "is larger than 4 MiB"}}) {
        SCOPED_TRACE(c.file.string());
        app::Settings s = app::defaultSettings();
        std::ostringstream report;
        // Refused is distinct from Ignored: the file as a whole is turned down, so the message
        // carries no line number.
        EXPECT_EQ(app::SettingsFile::Refused, app::readSettingsFile(c.file, s, report));
        // Compared whole, not searched, so a second message would fail the test.
        EXPECT_EQ(report.str(), c.file.string() + ": " + c.said + "; settings not read\n");
    }
}

TEST(Settings, TheSaveLivesInTheXdgDataDirectory) {
    // The final 1 makes setenv replace a value already present in the environment.
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    // The save and the settings file follow separate variables, and each gets its own dicewall
    // folder beneath the one named.
    EXPECT_EQ(app::defaultDataDir(), "/tmp/xdg-data/dicewall");
    EXPECT_EQ(app::defaultSettingsFile(), "/tmp/xdg-config/dicewall/settings.conf");
}

}  // namespace
}  // namespace dw::test

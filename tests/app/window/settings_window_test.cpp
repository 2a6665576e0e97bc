// The settings panel as a desktop player meets it, under a virtual X display: opened in
// English and in Russian, its words come from each language's list and the chosen language
// shows chosen; M and F11 pressed on the real window are kept in the settings file, and M is
// shown on the open panel at once. Every screenshot is kept beside the build (screenshot-artifacts).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "ScreenPicture.h"
#include "Settings.h"
#include "VirtualDisplay.h"
#include "WindowTests.h"
#include "platform/engine/Widgets.h"
#include "support/ChildProcess.h"
#include "support/Harness.h"
#include "support/ReturningPlayer.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

constexpr SDL_Color kPanel{28, 34, 56, 255};

/// What a button's fill says, read beside its label: the chosen language (blue), a setting
/// that is on (green), or neither (grey).
enum class Fill {
    Chosen,
    On,
    Plain
};
std::ostream& operator<<(std::ostream& out, Fill fill) {
    return out << (fill == Fill::Chosen ? "chosen" : fill == Fill::On ? "on"
                                                                      : "plain");
}
Fill fillOf(const ScreenPicture& picture, engine::Rect button) {
    MeanColour m = picture.mean({button.x + 4, button.y + button.h * 0.3f, 8, button.h * 0.4f});
    if (m.b > m.r + 90) return Fill::Chosen;
    if (m.g > m.r + 60 && m.g > m.b + 40) return Fill::On;
    return Fill::Plain;
}

class SettingsWindow : public OnVirtualDisplay {
protected:
    std::filesystem::path settingsFile() const { return home_.path() / "settings.conf"; }
    /// The game with the settings panel open once the main scene runs, then `more` lines.
    std::vector<std::string> command(const std::string& name, const std::string& language, const std::string& more) const {
        std::filesystem::path script = home_.path() / (name + ".script");
        std::ofstream(script) << "frames 10\n"
                              << kReturningPlayerScript << "settings open\n"
                              << more;
        return {gameBinary().string(), "--settings", settingsFile().string(), "--data-dir", (home_.path() / name).string(),
                "--seed", "11", "--language", language, "--script", script.string()};
    }
    engine::Rect widget(const std::string& name) { return layout_.scene().find(name)->getComponent<engine::Widget>()->rect; }
    int xdo(std::vector<std::string> arguments, std::string* output = nullptr) {
        arguments.insert(arguments.begin(), "xdotool");
        return ChildProcess::run(arguments, {{"DISPLAY", display_->name()}}, output, kPatience).value_or(-1);
    }
    std::string settingsWritten() const {
        std::ifstream in(settingsFile());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Harness layout_;  ///< where the panel's widgets stand, read from the real scene
};

TEST_F(SettingsWindow, ThePanelSpeaksEachLanguageAndShowsItChosen) {
    std::map<std::string, std::filesystem::path> shots;
    for (const std::string language : {"en", "ru"}) {
        shots[language] = home_.path() / ("settings-" + language + ".png");
        auto argv = command("settings-" + language, language, "frames 40\n");
        argv.insert(argv.end(), {"--mute", "--screenshot", shots[language].string()});
        std::string printed;
        ASSERT_EQ(ChildProcess::run(argv, environment(), &printed, kPatience), 0) << printed;
        keep(shots[language], "settings-panel-" + language + ".png");
    }
    ScreenPicture english(shots["en"]), russian(shots["ru"]);
    ASSERT_FALSE(english.empty() || russian.empty());

    EXPECT_EQ(fillOf(english, widget("SettingsEnglish")), Fill::Chosen);
    EXPECT_EQ(fillOf(english, widget("SettingsRussian")), Fill::Plain);
    EXPECT_EQ(fillOf(russian, widget("SettingsRussian")), Fill::Chosen);
    EXPECT_EQ(fillOf(russian, widget("SettingsEnglish")), Fill::Plain);
    EXPECT_EQ(fillOf(russian, widget("SettingsSystem")), Fill::Plain);
    EXPECT_EQ(fillOf(english, widget("SettingsSound")), Fill::Plain) << "started with --mute, the sound shows on";

    // "Language" takes far more ink than "Язык"; "Клавиши: M — звук, F11 — полный экран" more than its English.
    engine::Rect languageName = widget("SettingsLanguageName"), keys = widget("SettingsKeys");
    EXPECT_GT(english.countUnlike(languageName, kPanel, 120), russian.countUnlike(languageName, kPanel, 120) * 3 / 2);
    EXPECT_GT(russian.countUnlike(keys, kPanel, 120), english.countUnlike(keys, kPanel, 120) * 11 / 10);
}

TEST_F(SettingsWindow, MAndF11OnTheWindowAreKeptInTheSettingsFileAndShownOnThePanel) {
    std::ofstream(settingsFile()) << "# the player's own line\nweb_timeout = 4\n";
    ChildProcess game(command("keys", "en", "frames 40\nprint scene\n"), environment());
    ASSERT_TRUE(game.waitForLine("scene=MainScene", kPatience)) << "the game never reached the main scene";
    std::string found;
    ASSERT_EQ(xdo({"search", "--sync", "--onlyvisible", "--name", "^dicewall$"}, &found), 0);
    const std::string window = found.substr(0, found.find('\n'));
    auto screenshot = [&]() -> std::optional<std::filesystem::path> {
        xdo({"key", "F12"});
        auto line = game.waitForLine("dicewall: screenshot ", kPatience);
        if (!line) return std::nullopt;
        return std::filesystem::path(line->substr(std::string("dicewall: screenshot ").size()));
    };
    xdo({"key", "--window", window, "m"});
    auto shot = screenshot();
    ASSERT_TRUE(shot) << "no screenshot came";
    keep(*shot, "settings-after-m.png");
    // Without a window manager the virtual display cannot show a full screen: only the choice
    // is looked at. The screenshot after it tells that the key was handled.
    xdo({"key", "--window", window, "F11"});
    ASSERT_TRUE(screenshot());
    game.signal(SIGTERM);
    ASSERT_EQ(game.wait(kPatience), 0);

    app::Settings read = app::defaultSettings();
    std::ostringstream report;
    ASSERT_EQ(app::readSettingsFile(settingsFile(), read, report), app::SettingsFile::Used) << report.str();
    EXPECT_FALSE(read.sound) << "M was not kept";
    EXPECT_TRUE(read.fullScreen) << "F11 was not kept";
    EXPECT_EQ(read.webTimeout, 4);
    EXPECT_EQ(settingsWritten().rfind("# the player's own line\n", 0), 0u) << settingsWritten();

    ScreenPicture picture(*shot);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(fillOf(picture, widget("SettingsSound")), Fill::Plain) << "the panel still shows the sound on";
}

}  // namespace
}  // namespace dw::test

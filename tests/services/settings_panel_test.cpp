// The settings panel on the main scene: the gear opens it over the game and stops the game
// as the other menus do, each control changes the player's choice and the settings file, and
// a new language builds the screens again in it with the panel still open.
#include <gtest/gtest.h>

#include "PlayerPreferences.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"
#include "support/SettingsInFolder.h"
#include "support/TempDir.h"
#include "window/PointerRouter.h"

namespace dw::test {
namespace {

class SettingsPanel : public ::testing::Test {
protected:
    TempDir dir;
    std::ostringstream report;
    app::Settings chosen = englishSettingsIn(dir.path());
    app::PlayerPreferences preferences{chosen, report};
    Harness game{[this] {
        Harness::Options o;
        o.preferences = &preferences;
        return o;
    }()};
    app::PointerRouter pointer;

    engine::Button& button(const std::string& name) { return *game.scene().find(name)->getComponent<engine::Button>(); }
    void click(const std::string& name) {
        engine::Rect r = button(name).rect;
        engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        pointer.press(game.engine(), at);
        game.frames(1);
        pointer.release(game.engine(), at);
        game.frames(1);
    }
    std::string top() {
        engine::PopUp* popUp = engine::topPopUp(game.scene());
        return popUp ? popUp->object().name() : "none";
    }
    app::Settings fileRead() {
        app::Settings read = app::defaultSettings();
        EXPECT_EQ(app::readSettingsFile(chosen.file, read, report), app::SettingsFile::Used) << report.str();
        return read;
    }
};

TEST_F(SettingsPanel, TheGearOpensItOverTheGameWhichStandsStillUntilItCloses) {
    click("SettingsButton");
    EXPECT_EQ(top(), "SettingsPanel");
    EXPECT_EQ(game.read("timescale"), "0");
    click("BuyButton");
    EXPECT_EQ(game.read("ResourcesController.gold"), "500") << "a die was bought from under the settings";
    engine::pressKey(game.engine(), engine::Key::Escape);
    game.frames(1);
    EXPECT_EQ(top(), "none");
    EXPECT_EQ(game.read("timescale"), "1");
    click("SettingsButton");
    click("SettingsClose");
    EXPECT_EQ(top(), "none");
    EXPECT_EQ(game.read("timescale"), "1");
}

TEST_F(SettingsPanel, EachControlChangesItsChoiceAndTheFileAndShowsIt) {
    click("SettingsButton");
    ASSERT_EQ(button("SettingsSound").label, "On");
    ASSERT_EQ(button("SettingsFullScreen").label, "Off");

    click("SettingsSound");
    EXPECT_FALSE(preferences.sound());
    EXPECT_FALSE(fileRead().sound);
    EXPECT_EQ(button("SettingsSound").label, "Off");

    click("SettingsFullScreen");
    EXPECT_TRUE(preferences.fullScreen());
    EXPECT_TRUE(fileRead().fullScreen);
    EXPECT_EQ(button("SettingsFullScreen").label, "On");

    click("SettingsSystem");
    EXPECT_EQ(preferences.language(), "");
    EXPECT_EQ(fileRead().language, "");

    click("SettingsSound");
    click("SettingsFullScreen");
    app::Settings read = fileRead();
    EXPECT_TRUE(read.sound);
    EXPECT_FALSE(read.fullScreen);
    EXPECT_EQ(report.str(), "");
}

TEST_F(SettingsPanel, RussianBuildsTheScreensAgainInRussianWithThePanelStillOpen) {
    game.run("call Slot[Cell0].CreateItem 2\nframes 2");
    click("SettingsButton");
    click("SettingsRussian");
    game.frames(2);
    EXPECT_EQ(preferences.language(), "ru");
    EXPECT_EQ(fileRead().language, "ru");
    EXPECT_EQ(game.read("Text[LevelLabel].text"), "Уровень");
    EXPECT_EQ(game.read("Text[SettingsPanelTitle].text"), "Настройки");
    EXPECT_EQ(button("SettingsSound").label, "Вкл");
    EXPECT_EQ(top(), "SettingsPanel") << "the panel did not open again over the screens in Russian";
    EXPECT_EQ(game.read("timescale"), "0");
    EXPECT_EQ(game.read("slot:0"), "2") << "the board was lost with the old screens";

    click("SettingsClose");
    EXPECT_EQ(game.read("timescale"), "1");
    click("SettingsButton");
    click("SettingsEnglish");
    game.frames(2);
    EXPECT_EQ(game.read("Text[LevelLabel].text"), "Level");
    EXPECT_EQ(top(), "SettingsPanel");
}

}  // namespace
}  // namespace dw::test

// The loader scene, the generic opener of menus and the panels that stop the game.
#include "core/PopUpOpen.h"
#include "platform/engine/Audio.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

// Checks the way between scenes and the rule that an open panel stops the game's clock. The scene
// tests step through frames and read the current scene by name, because a load takes effect later
// than the call that asks for it. The panel tests open and close a panel and read the time scale,
// 0 while it is open and 1 afterwards: first on a small menu built by the fixture, then on panels
// of the main scene, named by the commands that open and close them.
TEST(Loader, TheApplicationOpensInTheLoaderAndArrivesInTheMainScene) {
    Harness h(Harness::inLoader());
    EXPECT_EQ(h.read("scene"), "Loader");
    EXPECT_EQ(h.scene().buildIndex(), 0);
    h.frames(1);
    EXPECT_EQ(h.read("scene"), "Loader");  // the load takes at least a frame
    ASSERT_TRUE(h.game().runUntilScene("MainScene", 5));
}

class PopUpFixture : public ::testing::Test {
protected:
    PopUpFixture() {
        auto& object = h.scene().createObject("TestMenuOpener");
        menu = &h.scene().createObject("TestMenu");
        // The menu starts hidden, so finding it active later proves that the opener showed it.
        menu->setActive(false);
        opener = &object.addComponent<PopUpOpen>();
        sound = &h.scene().createObject("TestSound").addComponent<engine::AudioSource>();
        opener->menu = menu;
        opener->closeSound = sound;
        // Woken last, once the opener has its menu and its sound.
        h.scene().wakeNewObjects();
    }
    Harness h;
    // Plain pointers to objects that belong to the harness's scene; they hold as long as that
    // scene does.
    engine::Object* menu = nullptr;
    PopUpOpen* opener = nullptr;
    engine::AudioSource* sound = nullptr;
};

TEST_F(PopUpFixture, OpeningStopsTheGameAndClosingResumesIt) {
    opener->OpenMenu();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(h.read("timescale"), "0");
    opener->OpenMenu();  // twice without closing: still shown, still stopped
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(h.read("timescale"), "0");
    opener->CloseMenu();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(h.read("timescale"), "1");
    // Two openings and one closing make three plays: the sound is heard on opening too, even when
    // the menu is already shown.
    EXPECT_EQ(sound->playCount, 3);
}

// Stops are not counted and the earlier time scale is not restored. Closing sets it to 1, even
// though it was already 0 before the menu opened.
TEST_F(PopUpFixture, ClosingResumesEvenIfSomethingElseStoppedTheGame) {
    h.engine().setTimeScale(0);
    opener->OpenMenu();
    opener->CloseMenu();
    EXPECT_EQ(h.read("timescale"), "1");
}

// A panel that covers the board stops the game while it is open, however it was opened,
// and closing it resumes the game.
struct CoveringPanel {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* open;
    const char* close;
};
class CoveringPanels : public ::testing::TestWithParam<CoveringPanel> {};

TEST_P(CoveringPanels, StopTheGameWhileOpen) {
    Harness h;
    h.frames(5);
    h.run(std::string("call ") + GetParam().open);
    // Taken right after the opening, without a frame between, so that 30 frames later even one
    // step of game time would show.
    const double stoppedAt = h.engine().time();
    h.frames(30);
    EXPECT_EQ(h.read("timescale"), "0");
    EXPECT_EQ(h.engine().time(), stoppedAt) << "the level runs on behind the panel";
    // The frames after closing give the clock time to move; without them the last check would
    // compare equal times.
    h.run(std::string("call ") + GetParam().close + "\nframes 5");
    EXPECT_EQ(h.read("timescale"), "1");
    EXPECT_GT(h.engine().time(), stoppedAt);
}
// A name in square brackets picks the component on that object, needed where a scene can hold
// several of one type, as with the opener of the missions.
INSTANTIATE_TEST_SUITE_P(Panels, CoveringPanels,
                         ::testing::Values(CoveringPanel{"Daily", "RewardDaily.Open", "DailyPrizePanel.Close"},
                                           CoveringPanel{"Records", "GameServicesController.ShowLeaderboard",
                                                         "ServicePanel[LeaderboardsScreen].Close"},
                                           CoveringPanel{"Missions", "MissionManager.Open", "PopUpOpen[Missions].CloseMenu"}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace dw::test

namespace dw::test {
namespace {

// The exit does not lead straight to the main scene: one frame after the call the loader is the
// current scene, and the main scene follows from there.
TEST(Loader, AScenesWayOutLeadsBackThroughTheLoaderToTheMainScene) {
    Harness h;
    h.engine().loadScene("Battle");
    h.frames(1);
    ASSERT_EQ(h.read("scene"), "Battle");
    h.run("call AdsRaid.GoMainScene\nframes 1\nexpect scene Loader");
    EXPECT_TRUE(h.game().runUntilScene("MainScene", 5));
}

}  // namespace
}  // namespace dw::test

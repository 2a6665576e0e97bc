// A new player's first level, played headless as a newcomer plays it: each overlay is read
// for six seconds before its button is pressed, and then Space buys a die whenever the gold
// pays for one and a cell is free; nothing is merged and nothing upgraded. The wall must
// hold until level 1 is won, in either language.
#include <map>
#include <string>

#include "board/GameController.h"
#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

constexpr double kReadingSeconds = 6;
constexpr int kMostTurns = 60 * 60 * 5;  ///< a frame each without an overlay: five minutes, far more than level 1 takes

/// The button a newcomer presses on each overlay that meets them before level 1 is won.
const std::map<std::string, std::string> kWayOn{
    {"GDPRPopup", "GDPRNo"},
    {"TutorialStep1", "TutorialStep1Next"},
    {"TutorialStep2", "TutorialStep2Next"},
    {"TutorialStep3", "TutorialStep3Next"},
};

class NewPlayer : public ::testing::TestWithParam<const char*> {
protected:
    static Harness::Options options() {
        Harness::Options o = Harness::newPlayer();
        o.language = GetParam();
        return o;
    }
    Harness h{options()};
    std::map<std::string, int> overlaysRead;

    bool levelOneWon() { return h.state().LevelManager.currentLevel > 1 || h.read("LevelManager.popUp") == "true"; }
    int defeats() { return std::stoi(h.read("WallDestroy.defeats")); }

    /// Reads the topmost overlay and presses its way on; false when it is none a newcomer meets.
    bool readAndPressOn(engine::PopUp& top) {
        const std::string name = top.object().name();
        auto wayOn = kWayOn.find(name);
        if (wayOn == kWayOn.end()) return false;
        h.wait(kReadingSeconds);
        ++overlaysRead[name];
        return h.scene().find(wayOn->second)->getComponent<engine::Button>()->press();
    }
    void buyWhenPossible() {
        GameController& board = h.component<GameController>();
        if (board.CanAffordDie() && !board.AllSlotsOccupied()) h.run("key space");
        h.frames(1);
    }
};

TEST_P(NewPlayer, WinsLevelOneWithoutLosingAnAttempt) {
    int turn = 0;
    for (; turn < kMostTurns && !levelOneWon() && defeats() == 0; ++turn) {
        engine::PopUp* top = engine::topPopUp(h.scene());
        if (!top) {
            buyWhenPossible();
            continue;
        }
        if (top->object().name() == "LevelPopUp") break;
        ASSERT_TRUE(readAndPressOn(*top)) << "a newcomer does not expect " << top->object().name();
    }
    EXPECT_EQ(defeats(), 0) << "the wall fell on level 1";
    EXPECT_TRUE(levelOneWon()) << "level 1 still not won after " << turn << " turns";
    // The newcomer met the greeting and the merge lesson on the way, each once.
    EXPECT_EQ(overlaysRead["TutorialStep1"], 1);
    EXPECT_EQ(overlaysRead["TutorialStep2"], 1);
    EXPECT_EQ(h.read("Tutorial.tutorial"), "3");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, NewPlayer, ::testing::Values("en", "ru"),
                         [](const auto& language) { return std::string(language.param); });

}  // namespace
}  // namespace dw::test

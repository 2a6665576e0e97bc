// The sound board on this machine's audio drivers: with a device the clips are heard, with
// none, or with sound off, the game plays silently and says so at most once.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "window/SoundBoard.h"

namespace dw::app {
namespace {

// Runs a sound board against a chosen SDL audio driver and checks whether clips play and what it
// reports. Each table row sets the driver through the environment before the test body builds a
// board, plays a run of clips, then compares audibility and report lines with the row. A separate
// test keeps one board alive while sound is switched on, off and on again.
struct Machine {
    const char* name;
    bool soundOn;
    const char* driver;  ///< SDL's audio driver: "dummy" is a device that hears everything
    bool audible;
    int reportLines;
};

class SoundBoards : public ::testing::TestWithParam<Machine> {
protected:
    // SDL reads this variable when audio starts, so it must be set before the body constructs its
    // board; that local board is destroyed before TearDown clears it.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", GetParam().driver, 1); }
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
};

// Counts newline characters, so a last line without one is not counted.
int linesIn(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST_P(SoundBoards, PlayWhatTheyCanAndSayOnceWhenTheyCannot) {
    const Machine& machine = GetParam();
    std::ostringstream report;
    SoundBoard board(machine.soundOn, report);
    EXPECT_EQ(board.audible(), machine.audible);
    for (const char* clip : {"merge", "createItem", "noResources", "noPlaces", "win", "lose", "", "shoot"})
        board.play(clip);
    if (machine.audible) {
        // Channel -1 asks SDL_mixer for the number of channels playing, so one sounding clip is
        // enough.
        EXPECT_GT(Mix_Playing(-1), 0) << "nothing is heard";
    }
    // For "no_such_driver" eight play calls must still leave a single line.
    EXPECT_EQ(linesIn(report.str()), machine.reportLines) << report.str();
}

TEST(SoundBoardSwitch, SoundTurnedOffIsSilentAtOnceAndTurnedOnIsHeardAgain) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ostringstream report;
    SoundBoard board(false, report);
    board.setSoundOn(true, report);
    ASSERT_TRUE(board.audible()) << "a game started muted opens the device when sound comes on";
    board.play("merge");
    EXPECT_GT(Mix_Playing(-1), 0);
    board.setSoundOn(false, report);
    EXPECT_FALSE(board.audible());
    // Checked with no wait, so setSoundOn(false) must have stopped every channel by the time it
    // returns.
    EXPECT_EQ(Mix_Playing(-1), 0) << "what was playing goes on after sound was turned off";
    board.play("win");
    EXPECT_EQ(Mix_Playing(-1), 0) << "a muted board played a clip";
    board.setSoundOn(true, report);
    board.play("lose");
    EXPECT_GT(Mix_Playing(-1), 0);
    EXPECT_EQ(report.str(), "");
    ::unsetenv("SDL_AUDIODRIVER");
}

// The row's name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Machines, SoundBoards,
                         ::testing::Values(Machine{"with_a_device", true, "dummy", true, 0},
                                           Machine{"sound_off", false, "dummy", false, 0},
                                           Machine{"without_a_driver", true, "no_such_driver", false, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dw::app

// The first-run guidance: step 1 greets a new game with the game stopped, steps 2 and 3
// show only when their lessons are at hand, every step stops the game while it lies over
// the board, each is saved as it ends, so a restart resumes at the saved step, and a new
// game's first level waits for the first die.
#include <string>
#include <vector>

#include "board/Tutorial.h"
#include "core/DieLevels.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

// Presses through the button component, so the button's own binding is tested too. A failed
// assertion leaves only this helper, and the calling test goes on.
void pressButton(Harness& h, const std::string& name) {
    auto* button = h.scene().find(name)->getComponent<engine::Button>();
    ASSERT_TRUE(button->press()) << name;
}

TEST(Tutorial, AFreshInstallationShowsStepOneWithTheGameStopped) {
    Harness h(Harness::newPlayer());
    h.run(R"(expect Tutorial.tutorial 1
expect Tutorial.step1 true
expect Tutorial.step2 false
expect Tutorial.step3 false
expect timescale 0)");
}

TEST(Tutorial, EndingStepOneLetsTheGameRunAndStepTwoWaitsForTwoEqualDice) {
    Harness h(Harness::newPlayer());
    // The consent question comes first for a new player, so it is answered before the button of
    // step 1 is pressed.
    h.run("call GDPR.NoButtonPressed");
    pressButton(h, "TutorialStep1Next");  // as the player presses it
    // Half a second's worth of frames at 60 a second, to show that step 2 does not open by itself
    // on a board without dice.
    h.frames(30);
    h.run(R"(expect Tutorial.step1 false
expect Tutorial.step2 false
expect store:Tutorial 2
expect timescale 1)");
    // The restart takes up stage 2 from the store: the greeting stays away and the game runs at
    // once. Two bought dice then give the equal pair that step 2 waits for, and a single frame is
    // enough to open it.
    h.restart();
    h.frames(30);
    h.run(R"(expect Tutorial.step1 false
expect Tutorial.step2 false
expect timescale 1
call GameController.PlaceRandomItem
call GameController.PlaceRandomItem
frames 1
expect Tutorial.step2 true
expect timescale 0)");
}

TEST(Tutorial, TheStepsEndInTurnAndAFinishedTutorialNeverShowsAgain) {
    Harness h(Harness::newPlayer());
    // Step1end called directly leaves the game stopped, unlike the button in the test above; it is
    // Step2end that sets the time scale back to 1.
    h.run(R"(call GDPR.NoButtonPressed
call Tutorial.Step1end
expect timescale 0
call Tutorial.Step2end
expect store:Tutorial 3
expect Tutorial.step2 false
expect Tutorial.step3 false
expect timescale 1)");
    h.restart();
    // The saved stage is 3 here. Step 3 needs an upgrade the player can pay for, which takes both
    // the gems and the cards.
    h.run(R"(set ResourcesController.gem 1000
set UpgradeTower.currentDamageCard 1000
frames 1
expect Tutorial.step3 true
call Tutorial.Step3end
expect store:Tutorial 4
expect Tutorial.step3 false
expect timescale 1)");
    h.restart();
    // Two equal dice would open step 2 at stage 2, but at the saved stage 4 nothing may show.
    h.run(R"(call Slot[Cell0].CreateItem 1
call Slot[Cell1].CreateItem 1
frames 30
expect Tutorial.step1 false
expect Tutorial.step2 false
expect Tutorial.step3 false
expect timescale 1)");
}

TEST(Tutorial, AStepThatHasEndedEndsNoMore) {
    Harness h(Harness::newPlayer());
    // StartPlaying moves stage 1 on to 2 and Step2end moves it to 3. The late Step1end and the
    // second StartPlaying must then change nothing; if they set the stage without checking it, the
    // tutorial would fall back to 2.
    h.run(R"(call Tutorial.StartPlaying
call Tutorial.Step2end
call Tutorial.Step1end
call Tutorial.StartPlaying
expect Tutorial.tutorial 3
expect Tutorial.step2 false
expect store:Tutorial 3)");
}

TEST(Tutorial, AnUnknownStageShowsNothing) {
    Harness h(Harness::newPlayer());
    // 9 lies beyond the 4 that ending the last step stores. The equal dice laid below would bring
    // up step 2 if such a value were taken for an earlier stage.
    h.run("set store:Tutorial 9");
    h.restart();
    h.run(R"(call Slot[Cell0].CreateItem 1
call Slot[Cell1].CreateItem 1
frames 5
expect Tutorial.step1 false
expect Tutorial.step2 false
expect Tutorial.step3 false)");
}

// --- When a lesson is at hand --------------------------------------------------------

struct LessonCase {
    const char* name;
    // Set directly on the tutorial, without playing through the steps before it.
    int stage;
    std::vector<int> dice;   ///< die levels on cells 0, 1, ...
    const char* affordable;  ///< console lines that make an upgrade affordable, or none
    const char* shownStep;   ///< the overlay that should show; empty: none
};

const std::string kTop = std::to_string(kTopDieLevel);

class LessonAtHand : public ::testing::TestWithParam<LessonCase> {};

TEST_P(LessonAtHand, ShowsOnlyItsOwnStep) {
    const LessonCase& c = GetParam();
    Harness h;  // consent answered; the stage is set below
    h.run("set Tutorial.tutorial " + std::to_string(c.stage));
    // The position in the list is the cell number, so {0, 1, 0} puts level 0 dice on cells 0 and 2
    // with a level 1 die between them.
    for (size_t cell = 0; cell < c.dice.size(); ++cell)
        h.run("call Slot[Cell" + std::to_string(cell) + "].CreateItem " + std::to_string(c.dice[cell]));
    if (c.affordable) h.run(c.affordable);
    h.frames(3);
    // All three steps are read each time, so a wrong step that opens beside the right one fails
    // the case too. An empty shownStep matches none of the names and expects "false" for each.
    for (const char* step : {"step1", "step2", "step3"})
        EXPECT_EQ(h.read(std::string("Tutorial.") + step), std::string(c.shownStep) == step ? "true" : "false") << step;
    // The first character of an empty name is the terminating zero, which counts as false, so the
    // game is expected to run when no step shows.
    EXPECT_EQ(h.read("timescale"), *c.shownStep ? "0" : "1");
}

const char* kTowerCards = "set ResourcesController.gem 1000\nset UpgradeTower.currentDamageCard 1000";
const char* kArmyCards = "set ResourcesController.gem 1000\nset UpgradeArmy.currentArmy3Card 1000";
// Plenty of cards but no gems, to show that cards alone do not make an upgrade affordable.
const char* kCardsWithoutGems = "set ResourcesController.gem 0\nset UpgradeTower.currentSpeedCard 1000";

// The cases cross the lessons on purpose: an affordable upgrade at stage 2 and an equal pair at
// stage 3 must both show nothing. Two dice of the top level are equal but cannot merge, so they do
// not count as a pair either.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, LessonAtHand,
    ::testing::Values(LessonCase{"MergeOnAnEmptyBoard", 2, {}, nullptr, ""},
                      LessonCase{"MergeWithOneDie", 2, {0}, nullptr, ""},
                      LessonCase{"MergeWithUnequalDice", 2, {0, 1, 2}, nullptr, ""},
                      LessonCase{"MergeWithTwoEqualDice", 2, {0, 1, 0}, nullptr, "step2"},
                      LessonCase{"MergeWithTwoTopDice", 2, {kTopDieLevel, kTopDieLevel}, nullptr, ""},
                      LessonCase{"MergeWhenAnUpgradeIsAffordable", 2, {}, kTowerCards, ""},
                      LessonCase{"UpgradeWithNothingAffordable", 3, {1, 1}, nullptr, ""},
                      LessonCase{"UpgradeWithCardsButNoGems", 3, {}, kCardsWithoutGems, ""},
                      LessonCase{"UpgradeOfTheTower", 3, {}, kTowerCards, "step3"},
                      LessonCase{"UpgradeOfTheArmy", 3, {}, kArmyCards, "step3"},
                      LessonCase{"FinishedWithEverythingAtHand", Tutorial::kFinished, {1, 1}, kTowerCards, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Tutorial, ALessonWaitsUntilThePopUpOverTheBoardIsClaimed) {
    Harness h;
    // The equal pair is on the board while the level pop-up is open, and the lesson holds back for
    // all 5 frames. Once the reward is claimed, it opens on the next frame and stops the game
    // itself.
    h.run(R"(set Tutorial.tutorial 2
call LevelManager.OpenPopUpLevelUp
call Slot[Cell0].CreateItem 0
call Slot[Cell1].CreateItem 0
frames 5
expect Tutorial.step2 false
call LevelManager.GetRewardLevel
frames 1
expect Tutorial.step2 true
expect timescale 0)");
}

// --- A step over the board stops the game ------------------------------------------

struct OpenStepCase {
    const char* name;
    // Run after the consent is answered, and followed by one more frame in which the step can
    // open.
    const char* bringUp;  ///< console lines that bring the step up over a running game
    const char* overlay;
    const char* button;  ///< the overlay's own button
};

class OpenStep : public ::testing::TestWithParam<OpenStepCase> {};

TEST_P(OpenStep, StopsTheGameUntilItsButtonIsPressed) {
    const OpenStepCase& c = GetParam();
    Harness h(Harness::newPlayer());
    h.run("call GDPR.NoButtonPressed");
    h.run(c.bringUp);
    h.frames(1);
    // The checks below mean something only if the step is really open, so the test ends here if it
    // is not.
    ASSERT_EQ(h.read(std::string("Tutorial.") + c.overlay), "true");
    const double gameTime = h.engine().time();
    const std::string price = h.read("GameController.buildGold");
    // Tries both ways in which the game could go on under the overlay: an enemy that would move,
    // and Space, which normally buys a die.
    h.run("call WaveSpawner.SpawnEnemy\nkey space\nkey space");
    h.frames(120);
    // Exact equality is right for this floating-point time, because a stopped clock adds nothing
    // to it in 120 frames.
    EXPECT_EQ(h.engine().time(), gameTime) << "the game ran under the overlay";
    // Each purchase raises the price by two, so an unchanged price shows that neither press of
    // Space got through.
    EXPECT_EQ(h.read("GameController.buildGold"), price) << "Space bought a die through the overlay";
    pressButton(h, c.button);
    h.frames(30);
    EXPECT_EQ(h.read(std::string("Tutorial.") + c.overlay), "false");
    EXPECT_GT(h.engine().time(), gameTime) << "the game did not run again";
}

// The greeting is there from the start and needs only a frame. The others first end the steps
// before them and then supply what their lesson waits for: two level 0 dice, or gems and cards for
// an army upgrade.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, OpenStep,
    ::testing::Values(OpenStepCase{"Welcome", "frames 1", "step1", "TutorialStep1Next"},
                      OpenStepCase{"Merge", "call Tutorial.StartPlaying\ncall Slot[Cell3].CreateItem 0\ncall Slot[Cell9].CreateItem 0",
                                   "step2", "TutorialStep2Next"},
                      OpenStepCase{"Upgrade",
                                   "call Tutorial.StartPlaying\ncall Tutorial.Step2end\nset ResourcesController.gem 1000\n"
                                   "set UpgradeArmy.currentArmy1Card 1000",
                                   "step3", "TutorialStep3Next"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- The first level waits for the first die -----------------------------------------

TEST(Tutorial, ANewGamesFirstLevelWaitsForTheFirstDie) {
    Harness h(Harness::newPlayer());
    // A whole minute passes without a level or an enemy. After Space buys the first die, 12
    // seconds are enough for level 1 to reach its first wave, so the wait hangs on the die and not
    // on time.
    h.run(R"(call GDPR.NoButtonPressed
call Tutorial.StartPlaying
wait 60
expect WaveSpawner.level 0
expect tag:Enemy 0
key space
wait 12
expect WaveSpawner.level 1
expect WaveSpawner.wave 1)");
}

TEST(Tutorial, AReturningPlayersFirstLevelBeginsWithoutADie) {
    // The default harness stands for a returning player. The same 12 seconds bring the first wave
    // here with no die bought, so the wait applies to new games alone.
    Harness h;
    h.run(R"(wait 12
expect WaveSpawner.level 1
expect WaveSpawner.wave 1)");
}

}  // namespace
}  // namespace dw::test

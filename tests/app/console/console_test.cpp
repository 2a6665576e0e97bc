// The automation console: selectors, exit codes and the errors it names.
#include "PlayerPreferences.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

TEST(Console, PrintsEveryKindOfSelector) {
    Harness h;
    std::string printed;
    ASSERT_EQ(h.runExpectingCode(R"(print scene
print timescale
print ResourcesController.gold
print UpgradeArmy.army3Level
print IncomeOffline.errorRT
print IncomeOffline.realTime
print store:Gold
print prefs:ExitTime
print slot:0
print tag:Enemy
print GameController.buildGoldText
print GameController.notRes
print GameController.soundMerge
print Text[GoldText].text)",
                                 &printed),
              0);
    // The output is compared whole, so line order and the label before each equals sign count too.
    // Absent values have words of their own: none for realTime, missing for a key the store or
    // prefs lacks, empty for a slot.
    EXPECT_EQ(printed,
              "scene=MainScene\ntimescale=1\nResourcesController.gold=500\nUpgradeArmy.army3Level=1\n"
              "IncomeOffline.errorRT=true\nIncomeOffline.realTime=none\nstore:Gold=missing\nprefs:ExitTime=missing\n"
              "slot:0=empty\ntag:Enemy=0\nGameController.buildGoldText=10\nGameController.notRes=false\n"
              "GameController.soundMerge=0\nText[GoldText].text=500\n");
}

// Each set is followed by an expect on the same selector, so a value that was accepted but did not
// arrive would show.
TEST(Console, SetReachesValuesFieldsAndBothStores) {
    Harness h;
    h.run(R"(set UpgradeTower.attackSpeedPercent 0.95
expect UpgradeTower.attackSpeedPercent 0.95
set GameController.maxItem 4
expect GameController.maxItem 4
set store:Tutorial 3
expect store:Tutorial 3
set store:rewardOpen1 true
expect store:rewardOpen1 true
set prefs:ExitTime 2020-07-11-12-10-15
expect prefs:ExitTime 2020-07-11-12-10-15)");
}

// One faulty script and the exit code it must end in: 1 when an expect does not match, 2 when a
// line cannot be carried out. The text in says need only occur somewhere in the output.
struct BadLine {
    const char* script;
    int code;
    const char* says;
};

class ConsoleErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ConsoleErrors, StopWithTheRightCodeNamingTheLine) {
    Harness h;
    std::string printed;
    EXPECT_EQ(h.runExpectingCode(GetParam().script, &printed), GetParam().code);
    EXPECT_NE(printed.find(GetParam().says), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleErrors,
    ::testing::Values(BadLine{"frames 1\nexpect ResourcesController.gold 501", 1, "line 2: expect: ResourcesController.gold expected '501' but is '500'"},
                      BadLine{"# comment\n\nfly away", 2, "line 3: unknown command 'fly'"},
                      BadLine{"call Nobody.Op", 2, "line 1: no component 'Nobody'"},
                      BadLine{"call GameController.Fly", 2, "line 1: 'GameController' has no operation 'Fly'"},
                      BadLine{"print GameController.wings", 2, "has no field 'wings'"},
                      BadLine{"print Slot.id", 2, "several objects carry 'Slot'"},
                      BadLine{"frames many", 2, "line 1: N must be an integer"},
                      BadLine{"call Slot[Cell2].CreateItem", 2, "needs an argument"},
                      BadLine{"call GameController.PlaceRandomItem 3", 2, "takes no argument"},
                      BadLine{"set GameController.maxItem high", 2, "does not fit"},
                      BadLine{"app quit\nprint slot:0", 2, "line 2: the game is not running"},
                      BadLine{"settings sound loud", 2, "line 1: usage: settings"},
                      BadLine{"settings language fr", 2, "line 1: usage: settings"},
                      BadLine{"print setting:volume", 2, "no setting 'volume'"}));

// The settings commands reach the panel as its buttons do and the file the choices are kept in.
TEST(Console, SettingsCommandsOpenThePanelAndReadAndChangeEachChoice) {
    TempDir dir;
    std::ostringstream report;
    app::Settings chosen = app::defaultSettings();
    // The file does not exist yet; the first changed choice creates it, which is why the first
    // "settings file" below prints none.
    chosen.file = dir.path() / "settings.conf";
    chosen.language = "en";
    // Declared before the harness that gets its address, so it is destroyed after it.
    app::PlayerPreferences preferences(chosen, report);
    Harness::Options options;
    options.preferences = &preferences;
    Harness h(options);
    std::string printed;
    ASSERT_EQ(h.runExpectingCode("settings open\nprint timescale\nsettings show\nsettings file", &printed), 0) << printed;
    EXPECT_EQ(printed, "timescale=0\nsettings: sound=on full_screen=off language=en\nsettings file: none\n");
    h.run("settings sound off\nsettings full_screen on\nsettings language ru\nframes 2\n"
          "expect setting:sound off\nexpect setting:full_screen on\nexpect setting:language ru\nexpect Text[LevelLabel].text Уровень");
    // The file lists the keys in the order the choices were changed, and printed holds the output
    // of this script alone.
    ASSERT_EQ(h.runExpectingCode("settings file\nsettings close\nprint timescale", &printed), 0) << printed;
    EXPECT_EQ(printed, "settings file: sound = off\nsettings file: full_screen = on\nsettings file: language = ru\ntimescale=1\n");
    h.run("settings language system\nexpect setting:language system");
}

// `press NAME` clicks a button as a player would: one a click cannot reach is left alone
// and the line says why (the script goes on: a player's click on it does nothing either).
struct PressCase {
    const char* script;
    const char* says;
    const char* gold;  ///< the gold after the script: the buy button's 10 paid only when pressed
};

class ConsolePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ConsolePress, PressesOnlyWhatAClickReaches) {
    Harness h;
    std::string printed;
    ASSERT_EQ(h.runExpectingCode(GetParam().script, &printed), 0) << printed;
    EXPECT_NE(printed.find(GetParam().says), std::string::npos) << printed;
    // Gold tells a real press from a mere message: the game starts with 500, and a pressed
    // BuyButton leaves 490.
    EXPECT_EQ(h.read("ResourcesController.gold"), GetParam().gold);
}

// Where a script has two presses, the first sets the scene for the second: ShopButton opens the
// pop-up that covers BuyButton, so the purchase is not made and the gold stays at 500.
INSTANTIATE_TEST_SUITE_P(
    Console, ConsolePress,
    ::testing::Values(PressCase{"press BuyButton", "press BuyButton: pressed\n", "490"},
                      PressCase{"press MissionsButton\npress StarReward1", "press StarReward1: nothing pressed: it is greyed out", "500"},
                      PressCase{"press ShopButton\npress BuyButton", "press BuyButton: nothing pressed: it lies under the pop-up", "500"},
                      PressCase{"press DailyPrizeClaim", "press DailyPrizeClaim: nothing pressed: it is not showing", "500"},
                      PressCase{"press Nobody", "press Nobody: nothing pressed: no button named 'Nobody' in scene MainScene", "500"}));

// Only the expect command's own mismatch is a failed expectation: a command that breaks
// with words that happen to read like one is still a line that could not be carried out.
TEST(Console, AFailedExpectationAndABrokenLineAreTwoOutcomes) {
    Harness h;
    // The thrown text begins like a mismatch, so a console that told the outcomes apart by their
    // wording would return ExpectFailed here.
    h.console().addCommand("explode", [](app::Console&, const app::Console::Line&) {
        throw std::runtime_error("expect: the unexpected");
    });
    std::string printed;
    EXPECT_EQ(h.runExpectingCode("explode", &printed), app::Console::LineError);
    EXPECT_EQ(printed, "error: line 1: expect: the unexpected\n");
    EXPECT_EQ(h.runExpectingCode("expect scene Battle", &printed), app::Console::ExpectFailed);
    EXPECT_EQ(printed, "line 1: expect: scene expected 'Battle' but is 'MainScene'\n");
}

// The window draws every frame a script runs: frames, waits and pointer gestures all take
// their frames from the console's frame step.
TEST(Console, EveryScriptedFrameGoesThroughTheFrameStep) {
    Harness h;
    int steps = 0;
    // The step has to run the game's frame itself; if it only counted, the script would go on
    // while the game stood still.
    h.console().setFrameStep([&] {
        ++steps;
        h.game().frame();
    });
    h.run("frames 3");
    EXPECT_EQ(steps, 3);
    h.run("wait 0.1");
    // steps is not reset, so the sums build up: wait 0.1 takes six frames, which fits 0.1 seconds
    // at 60 frames a second, and the tap below takes two.
    EXPECT_EQ(steps, 3 + 6);
    h.run("tap 0");
    EXPECT_EQ(steps, 3 + 6 + 2);
}

TEST(Console, APrintThatNamesNothingPrintsOnlyItsError) {
    Harness h;
    std::string printed;
    // The good first line is still printed, while the second leaves no half-written "Nobody.gold="
    // before its error.
    EXPECT_EQ(h.runExpectingCode("print slot:0\nprint Nobody.gold", &printed), 2);
    EXPECT_EQ(printed, "slot:0=empty\nerror: line 2: no component 'Nobody' in scene MainScene\n");
}

TEST(Console, OperationsTakeTheirArgument) {
    Harness h;
    // The brackets pick the Slot on the object Cell2. The argument 6 ends up in slot 2, while the
    // component's id stays 2.
    h.run("call Slot[Cell2].CreateItem 6\nexpect slot:2 6\nexpect Slot[Cell2].id 2");
}

TEST(Console, RestartBringsClassWideValuesBackToTheirInitialValues) {
    Harness h;
    // The values are first moved away from their initial 1, 0 and true; otherwise a restart that
    // reset nothing would pass.
    h.run(R"(set UpgradeArmy.army2Level 40
set LevelManager.chest 3
set IncomeOffline.errorRT false
app restart
expect scene Loader
expect UpgradeArmy.army2Level 1
expect LevelManager.chest 0
expect IncomeOffline.errorRT true)");
}

}  // namespace
}  // namespace dw::test

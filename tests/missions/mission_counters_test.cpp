// The six mission counters: loading, saving on pause, resume, quit and scene change.
#include "missions/MissionController.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

// Nothing has been stored yet, so each counter falls back to 0.
TEST(MissionCounters, AFreshInstallationStartsAtZero) {
    Harness h;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(h.read("MissionController.currentValue" + std::to_string(i)), "0");
}

// Buying a die raises the third counter in memory only. Its key does not exist in the store until
// the pause writes it.
TEST(MissionCounters, BuyingADieCountsInMemoryUntilThePause) {
    Harness h;
    h.run(R"(call GameController.PlaceRandomItem
expect MissionController.currentValue3 1
expect store:MissionProgressValue3 missing
app pause
expect store:MissionProgressValue3 1)");
}

// Resuming saves as pausing does. The second counter is changed after the resume, so its 22 can
// only have reached the store through the quit.
TEST(MissionCounters, SavedOnResumeAndQuitInTheOrderOneToSix) {
    Harness h;
    h.run(R"(set MissionController.currentValue1 11
set MissionController.currentValue6 66
app resume
expect store:MissionProgressValue1 11
expect store:MissionProgressValue6 66
set MissionController.currentValue2 22
app quit
expect store:MissionProgressValue2 22)");
}

TEST(MissionCounters, LoadedFromTheStoreWhenTheMainSceneIsCreated) {
    Harness h;
    h.run("app quit");  // quitting saves the counters; the store is changed after that
    h.store().setInt("MissionProgressValue4", 9);
    h.store().setInt("MissionProgressValue5", 1500);
    // The restart creates the main scene again, which reads the counters. The two values differ,
    // so a mix-up of keys would show.
    h.restart();
    h.run("expect MissionController.currentValue4 9\nexpect MissionController.currentValue5 1500");
}

TEST(MissionCounters, MergesSurviveLeavingTheMainScene) {
    Harness h;
    // There is no pause or quit here: leaving the scene must itself save the counter. The load
    // takes effect in the frame that follows.
    h.run("set MissionController.currentValue4 3");
    h.engine().loadScene("Chests");
    h.frames(1);
    EXPECT_EQ(h.read("store:MissionProgressValue4"), "3");
}

TEST(MissionCounters, NullAllProgressClearsEveryKey) {
    Harness h;
    h.run(R"(set MissionController.currentValue1 5
set MissionController.currentValue5 50
call MissionController.NullAllProgress)");
    // Memory and store are both cleared, for untouched counters too. The keys are written as 0
    // rather than removed.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(h.read("MissionController.currentValue" + std::to_string(i)), "0");
        EXPECT_EQ(h.read("store:MissionProgressValue" + std::to_string(i)), "0");
    }
}

}  // namespace
}  // namespace dw::test

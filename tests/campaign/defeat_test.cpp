// A defeat at the wall: the game stops, every enemy is killed without bounty, the pop-up
// offers three ways out, and for 5 seconds after it kills pay nothing and no level ends.
#include "CampaignPlay.h"
#include "campaign/WallDestroy.h"

namespace dw::test {
namespace {

/// Lets a wave walk into an undefended wall at difficulty `d`; returns when the pop-up is up.
void loseTheWall(Harness& h, int d) {
    atDifficulty(h, d);
    playLayout(h, {LevelPlan{{WavePlan{12, 1, false}}}});
    ASSERT_TRUE(playUntil(
        h, [&] { return shown(h, "WallDestroy.failedPopUp"); }, 30))
        << "no enemy reached the wall";
}

TEST(Defeat, AnEnemyAtTheWallStopsTheGameAndEveryEnemyDiesWithoutBounty) {
    Harness h;
    loseTheWall(h, 2);
    h.run(R"(expect timescale 0
expect LevelManager.levelFailed true
expect WallDestroy.rewardLoseText 100
expect WallDestroy.soundLose 1)");
    EXPECT_GT(enemiesInPlay(h).size(), 1u);
    h.frames(1);  // the clearing comes one frame later
    h.run(R"(expect tag:Enemy 0
expect ResourcesController.gold 500
expect MissionController.currentValue1 0
expect MissionController.currentValue5 0
expect store:MissionProgressValue1 0
expect LevelManager.currentLevel 1
expect LevelManager.levelDifficulty 2)");
    h.frames(100);
    EXPECT_EQ(h.read("WallDestroy.failedPopUp"), "true");  // it waits for the player
}

struct WayOut {
    const char* button;
    int gold, gems;  // at difficulty 2
    friend void PrintTo(const WayOut& w, std::ostream* out) { *out << w.button; }
};

class DefeatWaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(DefeatWaysOut, EachWayOutPaysItsRewardAndResumesTheGame) {
    const WayOut& w = GetParam();
    Harness h;
    loseTheWall(h, 2);
    h.frames(1);
    press(h, w.button);
    h.run(R"(expect WallDestroy.failedPopUp false
expect timescale 1
expect LevelManager.levelFailed true
expect LevelManager.currentLevel 1
expect store:levelDifficulty 2)");
    EXPECT_EQ(number(h, "ResourcesController.gold"), 500 + w.gold);
    EXPECT_EQ(number(h, "ResourcesController.gem"), 20 + w.gems);
    if (w.gold > 0) {
        EXPECT_EQ(number(h, "store:Gold"), 500 + w.gold);
        EXPECT_EQ(number(h, "store:Gem"), 20 + w.gems);
    } else {
        EXPECT_EQ(h.read("store:Gold"), "500");  // nothing paid, nothing saved
    }
    // Consolation gold is not gold earned for the missions.
    EXPECT_EQ(h.read("MissionController.currentValue5"), "0");
}

INSTANTIATE_TEST_SUITE_P(Defeat, DefeatWaysOut,
                         ::testing::Values(WayOut{"FailedClose", 0, 0}, WayOut{"FailedClaim", 100, 1},
                                           WayOut{"FailedClaimX3", 300, 3}),
                         [](const auto& param) { return std::string(param.param.button); });

TEST(Defeat, KillsPayNothingForFiveSecondsAfterThePopUpCloses) {
    Harness h;
    loseTheWall(h, 1);
    h.frames(1);
    h.run("call WallDestroy.ClosePopUp");
    const int bounty = tableGold(h, 1);

    h.wait(4);  // the level has begun again meanwhile
    auto onField = enemiesInPlay(h);
    ASSERT_GE(onField.size(), 2u);
    kill(h, *onField.front());
    h.run(R"(expect ResourcesController.gold 500
expect MissionController.currentValue1 0
call LevelManager.OpenPopUpLevelUp
call LevelManager.BossEnd boss
expect LevelManager.popUp false
expect LevelManager.popUpBoss false
expect LevelManager.levelDifficulty 1
expect timescale 1)");

    h.wait(2);
    h.run("expect LevelManager.levelFailed false");
    onField = enemiesInPlay(h);
    ASSERT_FALSE(onField.empty());
    kill(h, *onField.front());
    EXPECT_EQ(number(h, "ResourcesController.gold"), 500 + bounty);
    h.run("expect MissionController.currentValue1 1\nexpect store:MissionProgressValue1 1");
}

TEST(Defeat, TheRecoveryCountsOnlyGameTime) {
    Harness h;
    loseTheWall(h, 1);
    h.wait(10);  // the pop-up is open: the game stands still
    h.run("expect LevelManager.levelFailed true\nexpect tag:Enemy 0\nexpect WaveSpawner.spawnedInWave 0");
    h.run("call WallDestroy.CloseFailed");
    h.wait(4.9);
    h.run("expect LevelManager.levelFailed true");
    h.wait(0.2);
    h.run("expect LevelManager.levelFailed false");
}

TEST(Defeat, ASecondDefeatDuringTheRecoveryGetsAFullRecoveryOfItsOwn) {
    Harness h;
    loseTheWall(h, 1);
    h.frames(1);
    h.run("call WallDestroy.ClosePopUp");
    h.wait(3);
    h.component<WallDestroy>().LevelFailed();  // the wall falls again
    h.frames(1);
    h.run("call WallDestroy.ClosePopUp");
    h.wait(4);  // 7 seconds after the first close, 4 after the second
    h.run("expect LevelManager.levelFailed true");
    h.wait(1.1);
    h.run("expect LevelManager.levelFailed false");
}

TEST(Defeat, SomethingElseTouchingTheWallIsIgnored) {
    Harness h;
    quietField(h);
    firstTowerLevels(h);
    placeDie(h, 2, 0);
    engine::Object* enemy = spawner(h).SpawnEnemy(false);
    ASSERT_NE(enemy, nullptr);
    enemy->setPosition({0, 3, 0});  // in range: the die shoots over the wall at it
    h.wait(2);
    EXPECT_GT(weaponOf(*h.component<GameController>().GetSlotById(2)->currentItem).projectilesFired(), 0);
    h.run("expect WallDestroy.failedPopUp false\nexpect LevelManager.levelFailed false\nexpect timescale 1");
}

}  // namespace
}  // namespace dw::test

// Levels and bosses: the waves of a level end in the level pop-up and its reward; a boss
// wave raises the difficulty and its claim opens a chest in the chest scene.
#include "CampaignPlay.h"
#include "campaign/LevelManager.h"

namespace dw::test {
namespace {

// Runs on a fresh store, so these are the starting values the sums in the other tests build on.
TEST(LevelRewards, ANewGameShowsLevelOneInTheHud) {
    Harness h;
    h.run(R"(expect LevelManager.currentLevel 1
expect LevelManager.levelDifficulty 1
expect LevelManager.levelText 1
expect LevelManager.levelFailed false
expect timescale 1)");
    EXPECT_EQ(h.read("WaveSpawner.layoutProblem"), "");  // the shipped wave layout is sound
}

TEST(LevelRewards, ALevelPlayedToItsEndByTheTurretsIsClaimed) {
    Harness h;
    // The tower's values come before the dice, because a weapon takes its bullet count, spread and
    // interval when it is enabled.
    firstTowerLevels(h);
    for (int cell = 0; cell < 15; ++cell) placeDie(h, cell, 3);
    // Two waves of 3 and 2 enemies make the five kills and five bounties counted below.
    playLayout(h, {LevelPlan{{WavePlan{3, 0.5, false}, WavePlan{2, 0.5, false}}}});
    ASSERT_TRUE(playUntil(h, [&] { return shown(h, "LevelManager.popUp"); })) << "the level never ended";

    // Every enemy fell to the turrets before the wall: five bounties, five kills.
    const int bounty = tableGold(h, 1);
    h.run(R"(expect timescale 0
expect LevelManager.soundWin 1
expect LevelManager.rewardLevelText 100
expect LevelManager.levelClearText 1
expect LevelManager.levelFailed false
expect MissionController.currentValue1 5
expect store:MissionProgressValue1 5)");
    // A new game starts with 500 gold. The level's 100 is only shown so far; it is paid by the
    // claim.
    EXPECT_EQ(number(h, "ResourcesController.gold"), 500 + 5 * bounty);

    press(h, "LevelClaim");
    // One gem on top of the starting 20 gives 21, and the gem counter, currentValue6, holds just
    // the 1 earned.
    h.run(R"(expect LevelManager.popUp false
expect timescale 1
expect ResourcesController.gem 21
expect store:Gem 21
expect LevelManager.currentLevel 2
expect store:CurrentLevel 2
expect LevelManager.levelText 2
expect MissionController.currentValue6 1
expect store:MissionProgressValue6 1)");
    EXPECT_EQ(number(h, "ResourcesController.gold"), 500 + 5 * bounty + 100);
    // Kills alone leave the stored gold behind; the claim saves the balance, so the bounties reach
    // the store together with the reward.
    EXPECT_EQ(number(h, "store:Gold"), 500 + 5 * bounty + 100);
    // This counter holds gold earned, so the starting 500 is not in it.
    EXPECT_EQ(number(h, "store:MissionProgressValue5"), 5 * bounty + 100);

    // The next level begins once the game runs again.
    ASSERT_TRUE(playUntil(
        h, [&] { return spawner(h).level == 2 && spawner(h).spawnedInWave > 0; }, 5));
}

TEST(LevelRewards, ABossWaveRaisesTheDifficultyAndItsClaimOpensTheLuckyChest) {
    Harness h;
    atDifficulty(h, 4);
    playLayout(h, {LevelPlan{{WavePlan{1, 0, false}, WavePlan{1, 0, true}}}});
    ASSERT_TRUE(playUntil(
        h, [&] { return !enemiesInPlay(h).empty(); }, 3));
    // The field must be empty before the next wait, or that wait would be met at once by the first
    // wave's enemy and the boss checks would run on it.
    killEnemiesInPlay(h);
    ASSERT_TRUE(playUntil(
        h, [&] { return !enemiesInPlay(h).empty(); }, 3));
    engine::Object& boss = *enemiesInPlay(h).front();
    EXPECT_EQ(number(h, "Health[" + boss.name() + "].maximumHealth"), tableHealth(h, 4, content::bossTables));
    const int bounties = tableGold(h, 4) * 2;
    kill(h, boss);
    ASSERT_TRUE(playUntil(
        h, [&] { return shown(h, "LevelManager.popUpBoss"); }, 2));
    // The boss's end raises the difficulty from 4 to 5 before the reward is worked out: 300 times
    // 5 is 1500, where the old difficulty would give 1200.
    h.run(R"(expect MissionController.currentValue1 1
expect MissionController.currentValue2 1
expect LevelManager.levelDifficulty 5
expect store:levelDifficulty 5
expect LevelManager.rewardBossText 1500
expect LevelManager.popUp false
expect timescale 0)");

    press(h, "BossClaim");
    // The claim asks for another scene, so a frame runs before the scene and the store are read.
    h.frames(1);
    h.run(R"(expect scene Chests
expect LevelManager.chest 1
expect store:Gem 25
expect store:Energy 101
expect store:CurrentLevel 2
expect store:MissionProgressValue2 1
expect store:MissionProgressValue6 5
expect timescale 1)");
    // The reward is in the store when the chest scene starts.
    EXPECT_EQ(number(h, "store:Gold"), 500 + bounties + 1500);
    EXPECT_EQ(number(h, "store:MissionProgressValue5"), bounties + 1500);

    // Back in the main scene, the new difficulty and level are read from the store.
    h.engine().loadScene(0);
    h.enterMainScene();
    h.run("expect LevelManager.levelDifficulty 5\nexpect LevelManager.levelText 2");
}

// Gold, gems and energy are what the claim adds to a new game's 500, 20 and 100, not the balances
// after it; the chest number is compared as it stands.
struct ClaimCase {
    const char* claim;
    const char* opens;      // what ends the waves before it
    int difficultyAtClaim;  // D when the claim pays (a boss end has raised it by one)
    int gold, gems, energy, chest;
    const char* sceneAfter;
    friend void PrintTo(const ClaimCase& c, std::ostream* out) { *out << c.claim; }
};

class RewardTable : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(RewardTable, EachClaimPaysItsMultipleOfTheDifficulty) {
    const ClaimCase& c = GetParam();
    Harness h;
    atDifficulty(h, 3);
    quietField(h);
    // The command carries its own component and argument, because the two kinds of pop-up are
    // opened by different calls.
    h.run(std::string("call ") + c.opens);
    // Stops here if the difficulty is off, since every gold figure below is a multiple of it.
    ASSERT_EQ(number(h, "LevelManager.levelDifficulty"), c.difficultyAtClaim);
    h.run(std::string("call LevelManager.") + c.claim);
    h.frames(1);
    EXPECT_EQ(h.read("scene"), c.sceneAfter);
    EXPECT_EQ(number(h, "store:Gold"), 500 + c.gold);
    EXPECT_EQ(number(h, "store:Gem"), 20 + c.gems);
    const std::string energy = h.read("store:Energy");
    // A level claim may leave no energy in the store at all; that counts as 0 gained, and
    // std::stoi would throw on the word "missing".
    EXPECT_EQ(energy == "missing" ? 0 : std::stoi(energy) - 100, c.energy);
    EXPECT_EQ(number(h, "LevelManager.chest"), c.chest);
    EXPECT_EQ(number(h, "store:CurrentLevel"), 2);
    // No enemy was killed here, so the counters hold the claim's own gold and gems and nothing
    // else.
    EXPECT_EQ(number(h, "MissionController.currentValue5"), c.gold);
    EXPECT_EQ(number(h, "MissionController.currentValue6"), c.gems);
    EXPECT_EQ(h.read("timescale"), "1");
}

// Gold follows the difficulty: a level pays 100 times 3, which is 300, and a boss 300 times 4,
// which is 1200. Gems and energy do not follow it. The X5 claims multiply gold, gems and energy by
// five, but the chest goes from 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Claims, RewardTable,
    ::testing::Values(ClaimCase{"GetRewardLevel", "LevelManager.OpenPopUpLevelUp", 3, 300, 1, 0, 0, "MainScene"},
                      ClaimCase{"GetRewardLevelX5", "LevelManager.OpenPopUpLevelUp", 3, 1500, 5, 0, 0, "MainScene"},
                      ClaimCase{"GetRewardBoss", "LevelManager.BossEnd boss", 4, 1200, 5, 1, 1, "Chests"},
                      ClaimCase{"GetRewardBossX5", "LevelManager.BossEnd boss", 4, 6000, 25, 5, 3, "Chests"}),
    [](const auto& param) { return std::string(param.param.claim); });

TEST(LevelRewards, AClaimPaysOnceEvenIfPressedAgain) {
    Harness h;
    quietField(h);
    // Only the first claim counts: 500 + 100 is 600 gold and the level moves from 1 to 2. A second
    // payment by either button would show in the gold.
    h.run(R"(call LevelManager.OpenPopUpLevelUp
call LevelManager.GetRewardLevel
call LevelManager.GetRewardLevel
call LevelManager.GetRewardLevelX5
expect ResourcesController.gold 600
expect LevelManager.currentLevel 2)");
}

TEST(LevelRewards, EnergyAddsToTheStoredBalance) {
    Harness h;
    // Stored before the restart, so that the game starts from 37 and not from its default of 100;
    // the X5 claim's 5 then makes 42.
    h.store().setInt("Energy", 37);
    h.restart();
    quietField(h);
    h.run("call LevelManager.BossEnd boss\ncall LevelManager.GetRewardBossX5\nframes 1\nexpect store:Energy 42");
}

}  // namespace
}  // namespace dw::test

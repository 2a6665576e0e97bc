// What the top of the field tells the player: the wave bar follows the level's waves, a
// warning comes before a boss wave, the boss's health is on the bar across the field, and
// every reward pop-up shows the gems it pays beside its gold.
#include "CampaignPlay.h"
#include "campaign/DestroyOnDeath.h"
#include "campaign/LevelManager.h"
#include "campaign/WallDestroy.h"
#include "campaign/WaveDisplay.h"
#include "platform/character/HealthBar.h"

namespace dw::test {
namespace {

class WaveDisplayTest : public ::testing::Test {
protected:
    Harness h;
    WaveDisplay& display() { return h.component<WaveDisplay>(); }
    // Asks about the whole chain of parents, so an object inside a hidden pop-up counts as not
    // visible. The name must exist in the scene, as the result of find is used unchecked.
    bool visible(const std::string& name) { return h.scene().find(name)->activeInHierarchy(); }
    std::string text(const std::string& name) { return h.scene().find(name)->getComponent<engine::Text>()->text; }
};

TEST_F(WaveDisplayTest, TheWaveBarFollowsTheLevelsWaves) {
    playLayout(h, {LevelPlan{{WavePlan{2, 0.5, false}, WavePlan{2, 0.5, false}}}});
    // Waits until the whole first wave has come on, so the kills below are the only thing that can
    // move the bar.
    ASSERT_TRUE(playUntil(h, [&] { return spawner(h).wave == 1 && spawner(h).spawnedInWave == 2; }));
    h.frames(1);
    EXPECT_EQ(text("WaveText"), "Wave 1/2");
    // The bar counts enemies gone, not enemies sent: both are on the field and it still stands at
    // 0.
    EXPECT_FLOAT_EQ(display().progress, 0);
    kill(h, *enemiesInPlay(h).front());
    h.frames(1);
    // Each of the two waves is worth half the bar, and one of two enemies is half a wave: 0.5
    // times 0.5 is 0.25.
    EXPECT_FLOAT_EQ(display().progress, 0.25f) << "one of the first wave's two enemies is gone";
    killEnemiesInPlay(h);
    ASSERT_TRUE(playUntil(h, [&] { return spawner(h).wave == 2; }));
    h.frames(1);
    EXPECT_EQ(text("WaveText"), "Wave 2/2");
    // The first wave is wholly gone and none of the second, so one wave of two fills half.
    EXPECT_FLOAT_EQ(display().progress, 0.5f);
    EXPECT_FALSE(visible("WaveBossMark")) << "this level ends without a boss";
}

TEST_F(WaveDisplayTest, ANewWordForTheLabelIsShownAtOnce) {
    playLayout(h, {LevelPlan{{WavePlan{2, 0.5, false}, WavePlan{2, 0.5, false}}}});
    h.frames(1);
    // The label must have been written once with the old word, or the change below would prove
    // nothing.
    ASSERT_EQ(text("WaveText"), "Wave 1/2");
    display().setWaveWord("Vague");
    h.frames(1);
    EXPECT_EQ(text("WaveText"), "Vague 1/2") << "the numbers did not change, the word did";
}

TEST_F(WaveDisplayTest, CountsTheWavesOfTheLevelAboutToBeginWhileItsStartDelayRuns) {
    // Set before the layout is played, so the level about to begin is the second one, with three
    // waves, and not the first with its single wave.
    h.run("set LevelManager.currentLevel 2");
    playLayout(h, {LevelPlan{{WavePlan{1, 0, false}}}, LevelPlan{{WavePlan{1, 0, false}, WavePlan{1, 0, false}, WavePlan{1, 0, false}}}}, 5);
    h.frames(2);
    ASSERT_EQ(spawner(h).wave, 0) << "still in the start delay";
    // The spawner still stands at wave 0, but the player is shown the wave to come, so the label
    // never reads 0/3.
    EXPECT_EQ(text("WaveText"), "Wave 1/3");
}

TEST_F(WaveDisplayTest, ABossWaveIsAnnouncedAndItsBossHasTheBarAcrossTheField) {
    playLayout(h, {LevelPlan{{WavePlan{1, 0, false}, WavePlan{1, 0, true}}}}, 1, 2);
    ASSERT_TRUE(playUntil(h, [&] { return spawner(h).wave == 1 && spawner(h).inPlay == 1; }));
    h.frames(1);
    // The mark is there from the first wave on, because it tells how the level ends and not which
    // wave is running.
    EXPECT_TRUE(visible("WaveBossMark"));
    EXPECT_FALSE(display().warning) << "warned while the first wave is still being fought";
    killEnemiesInPlay(h);
    h.frames(2);
    EXPECT_TRUE(display().warning) << "no warning in the gap before the boss wave";
    EXPECT_TRUE(visible("BossWarning"));

    ASSERT_TRUE(playUntil(h, [&] { return spawner(h).wave == 2 && spawner(h).inPlay == 1; }));
    h.frames(1);
    EXPECT_TRUE(visible("BossBar"));
    auto* boss = enemiesInPlay(h).front();
    auto& health = *boss->getComponent<character::Health>();
    // Half the boss's health should leave the slider at 0.5; an odd maximum is rounded down by the
    // division, hence the tolerance.
    h.run("call Health[" + boss->name() + "].Damage " + std::to_string(health.maximumHealth / 2));
    h.frames(1);
    EXPECT_NEAR(h.scene().find("BossBarFill")->getComponent<engine::Slider>()->value, 0.5f, 0.01f);
    EXPECT_FALSE(boss->getComponent<character::HealthBar>()->shown) << "the boss keeps its small bar too";
    // The time is counted with the boss still alive, so the warning must go by itself and not
    // because the fight is over.
    h.wait(WaveDisplay::kWarningSeconds + 0.1);
    EXPECT_FALSE(display().warning) << "the warning stays over the whole boss fight";
    kill(h, *boss);
    h.frames(1);
    EXPECT_FALSE(visible("BossBar"));
}

TEST_F(WaveDisplayTest, AKillTellsTheWindowWhatItPaidAndADefeatsClearingPaysNothing) {
    quietField(h);
    h.run("call WaveSpawner.SpawnEnemy");
    engine::Object& enemy = *enemiesInPlay(h).front();
    kill(h, enemy);
    h.frames(1);
    auto& death = *enemy.getComponent<DestroyOnDeath>();
    EXPECT_EQ(death.paidGold, death.rewardGold);
    // Without this a reward of 0 would let the comparison above pass with nothing paid.
    EXPECT_GT(death.paidGold, 0);

    h.run("call WaveSpawner.SpawnEnemy");
    engine::Object& cleared = *enemiesInPlay(h).front();
    // The defeat clears the field, which takes the enemy out of play without a kill, so its paid
    // gold stays 0.
    h.component<WallDestroy>().LevelFailed();
    h.frames(2);
    EXPECT_EQ(cleared.getComponent<DestroyOnDeath>()->paidGold, 0);
}

TEST_F(WaveDisplayTest, EveryRewardPopUpShowsItsGemsBesideItsGold) {
    h.run("call LevelManager.OpenPopUpLevelUp");
    EXPECT_EQ(text("LevelPopUpRewardGemText"), std::to_string(LevelManager::kLevelReward.gems));
    // The level reward is claimed first, so its pop-up is out of the way before the boss's opens.
    h.run("call LevelManager.GetRewardLevel\ncall LevelManager.BossEnd x");
    EXPECT_EQ(text("BossPopUpRewardGemText"), std::to_string(LevelManager::kBossReward.gems));
    h.component<WallDestroy>().LevelFailed();
    EXPECT_EQ(text("FailedPopUpRewardGemText"), "1");
}

}  // namespace
}  // namespace dw::test

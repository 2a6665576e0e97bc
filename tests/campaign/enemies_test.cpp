// Enemies: strength and bounty from the tables at the difficulty of the moment they come
// on, the kill counters, and no bounty for enemies that leave play without dying (the
// scene torn down when the player leaves, the pool taking them back).
#include "CampaignPlay.h"
#include "campaign/DestroyOnDeath.h"
#include "campaign/EnemyLevel.h"

namespace dw::test {
namespace {

engine::Object& nextEnemy(Harness& h) {
    size_t before = enemiesInPlay(h).size();
    EXPECT_TRUE(playUntil(
        h, [&] { return enemiesInPlay(h).size() > before; }, 5))
        << "no enemy came on";
    return *enemiesInPlay(h).back();
}

TEST(Enemies, TakeHealthAndBountyFromTheTablesAtTheCurrentDifficulty) {
    Harness h;
    // The difficulty has to stand before the layout starts, since an enemy takes its strength when
    // it comes on and a later change would not reach it.
    atDifficulty(h, 3);
    playLayout(h, {LevelPlan{{WavePlan{3, 1, false}}}});
    engine::Object& enemy = nextEnemy(h);
    // The bracketed name picks this one enemy's component in the harness paths below, so other
    // objects with the same component are not read.
    const std::string e = "[" + enemy.name() + "]";
    EXPECT_EQ(h.read("EnemyLevel" + e + ".enemyLevel"), "3");
    EXPECT_EQ(number(h, "Health" + e + ".currentHealth"), tableHealth(h, 3));
    EXPECT_EQ(number(h, "Health" + e + ".initialHealth"), tableHealth(h, 3));
    EXPECT_EQ(number(h, "Health" + e + ".maximumHealth"), tableHealth(h, 3));
    EXPECT_EQ(number(h, "DestroyOnDeath" + e + ".rewardGold"), tableGold(h, 3));
    // Read without an object name, EnemyLevel reports the strength of the enemy that has just come
    // on.
    EXPECT_EQ(number(h, "EnemyLevel.health"), tableHealth(h, 3));
    EXPECT_EQ(number(h, "EnemyLevel.gold"), tableGold(h, 3));
    EXPECT_EQ(h.read("tag:Enemy"), "1");

    kill(h, enemy);
    // A new game starts with 500 gold, so one kill leaves 500 plus the bounty. The mission value 5
    // below counts gold earned and leaves the starting 500 out.
    EXPECT_EQ(number(h, "ResourcesController.gold"), 500 + tableGold(h, 3));
    EXPECT_EQ(number(h, "MissionController.currentValue5"), tableGold(h, 3));
    h.run("expect MissionController.currentValue1 1\nexpect MissionController.currentValue2 0");
    // The counters are saved at once; the gold waits for the next save of the balances.
    EXPECT_EQ(h.read("store:MissionProgressValue1"), "1");
    EXPECT_EQ(number(h, "store:MissionProgressValue5"), tableGold(h, 3));
    EXPECT_EQ(h.read("store:Gold"), "500");
}

TEST(Enemies, RaisingTheDifficultyStrengthensOnlyEnemiesThatComeOnAfterwards) {
    Harness h;
    // Two enemies in one wave give one arrival on each side of the difficulty change.
    playLayout(h, {LevelPlan{{WavePlan{2, 1, false}}}});
    engine::Object& early = nextEnemy(h);
    // The order matters: early must be in play before this line and late must come after it, or
    // both would carry the same strength.
    h.run("set LevelManager.levelDifficulty 6");
    engine::Object& late = nextEnemy(h);
    EXPECT_EQ(number(h, "Health[" + early.name() + "].maximumHealth"), tableHealth(h, 1));
    EXPECT_EQ(number(h, "Health[" + late.name() + "].maximumHealth"), tableHealth(h, 6));
    EXPECT_EQ(number(h, "DestroyOnDeath[" + late.name() + "].rewardGold"), tableGold(h, 6));
}

TEST(Enemies, ABossTakesItsOwnTablesAndCountsAsABoss) {
    Harness h;
    atDifficulty(h, 2);
    // With the field kept quiet the boss called for below is the sole enemy, which the size check
    // relies on.
    quietField(h);
    h.run("call WaveSpawner.SpawnBoss");
    ASSERT_EQ(enemiesInPlay(h).size(), 1u);
    engine::Object& boss = *enemiesInPlay(h).front();
    const int health = tableHealth(h, 2, content::bossTables);
    // Guards the checks that follow: if both tables held the same health, a boss wrongly given the
    // ordinary table would still pass.
    EXPECT_GT(health, tableHealth(h, 2));
    EXPECT_EQ(number(h, "Health[" + boss.name() + "].maximumHealth"), health);
    EXPECT_EQ(number(h, "EnemyLevel.health"), health);  // what the boss really has
    EXPECT_EQ(number(h, "DestroyOnDeath[" + boss.name() + "].rewardGold"), tableGold(h, 2, content::bossTables));
    EXPECT_GT(boss.lossyScale().x, 1.0f);
    kill(h, boss);
    // A boss raises value 2 and leaves value 1, the ordinary kills, at zero. The same count is
    // expected in the store without a further save.
    h.run("expect MissionController.currentValue2 1\nexpect MissionController.currentValue1 0\nexpect store:MissionProgressValue2 1");
    EXPECT_EQ(number(h, "ResourcesController.gold"), 500 + tableGold(h, 2, content::bossTables));
}

// A boss gives way to a player it keeps beating: a share of its health less for each defeat
// in a row at its level, up to the most its kind allows; the waves' enemies never do.
TEST(Enemies, ABossComesWithLessHealthForEachDefeatInARow) {
    for (int defeats : {0, 1, 5, 12, 13, 60}) {
        SCOPED_TRACE(defeats);
        Harness h;
        atDifficulty(h, 2);
        quietField(h);
        h.run("set LevelManager.defeatsInARow " + std::to_string(defeats) + "\ncall WaveSpawner.SpawnBoss");
        ASSERT_EQ(enemiesInPlay(h).size(), 1u);
        const engine::Object& boss = *enemiesInPlay(h).front();
        const double perDefeat = std::stod(h.read("EnemyLevel[" + boss.name() + "].giveWayPerDefeat"));
        const double most = std::stod(h.read("EnemyLevel[" + boss.name() + "].mostGiveWay"));
        ASSERT_GT(perDefeat, 0);
        ASSERT_LT(perDefeat * 12, most);  // the cases below reach the cap only from 13 defeats
        ASSERT_GE(perDefeat * 13, most);
        const double share = 1 - std::min(most, perDefeat * defeats);
        EXPECT_NEAR(number(h, "Health[" + boss.name() + "].maximumHealth"), tableHealth(h, 2, content::bossTables) * share, 1.0);
    }
    Harness h;
    quietField(h);
    h.run("set LevelManager.defeatsInARow 20\ncall WaveSpawner.SpawnEnemy");
    ASSERT_FALSE(enemiesInPlay(h).empty());
    EXPECT_EQ(number(h, "Health[" + enemiesInPlay(h).front()->name() + "].maximumHealth"), tableHealth(h, 1));
}

TEST(Enemies, AnEnemyWithoutBountyStillCountsAsAKill) {
    Harness h;
    quietField(h);
    h.run("call WaveSpawner.SpawnEnemy");
    engine::Object& enemy = *enemiesInPlay(h).front();
    // Set after the spawn, because coming on fills the bounty from the tables and would overwrite
    // an earlier zero.
    h.run("set DestroyOnDeath[" + enemy.name() + "].rewardGold 0");
    kill(h, enemy);
    h.run("expect ResourcesController.gold 500\nexpect MissionController.currentValue1 1");
}

TEST(Enemies, WalkStraightTowardsTheWallAtTheirSpeedPerStep) {
    Harness h;
    quietField(h);
    engine::Object* enemy = spawner(h).SpawnEnemy(false);
    // Standing off centre at x = 1 makes a sideways drift visible; the walk may change y alone.
    enemy->setPosition({1, 5, 0});
    const float speed = std::stof(h.read("MovementEnemy[" + enemy->name() + "].speed"));
    h.run("frames 30");  // 25 physics steps of 0.02 s in half a second
    EXPECT_NEAR(enemy->position().x, 1, 1e-5);
    // Speed is a distance per physics step, not per second. At 0.02, for example, 25 steps carry
    // the enemy from y = 5 to 4.5.
    EXPECT_NEAR(enemy->position().y, 5 - 25 * speed, 1e-4);
    // With time stopped, frames still pass but no physics step runs, so the enemy must stay where
    // it was.
    h.run("set timescale 0\nframes 30");
    EXPECT_NEAR(enemy->position().y, 5 - 25 * speed, 1e-4);
}

// One way for enemies to leave the field alive, with the gold that way pays by itself, so that it
// can be told apart from a wrongly paid bounty.
struct LeaveCase {
    const char* name;
    std::function<void(Harness&)> leave;
    int paidByLeaving;  // gold the way out pays of its own (a boss reward at D = 2)
    // Failure messages then show the case by name instead of the raw bytes of the struct.
    friend void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }
};

class LeavingTheField : public ::testing::TestWithParam<LeaveCase> {};

// Leaving the main scene disables every enemy on the field; that is no death and pays nothing.
TEST_P(LeavingTheField, EnemiesThatDidNotDiePayNothing) {
    Harness h;
    playLayout(h, {LevelPlan{{WavePlan{6, 0.5, false}}}});
    ASSERT_TRUE(playUntil(
        h, [&] { return enemiesInPlay(h).size() >= 4; }, 5));
    kill(h, *enemiesInPlay(h).front());  // one real kill, paid
    const int gold = number(h, "ResourcesController.gold");
    ASSERT_EQ(gold, 500 + tableGold(h, 1));

    GetParam().leave(h);

    const int paid = GetParam().paidByLeaving;
    EXPECT_EQ(number(h, "ResourcesController.gold"), gold + paid);
    EXPECT_EQ(h.read("MissionController.currentValue1"), "1");
    EXPECT_EQ(h.read("store:MissionProgressValue1"), "1");
    EXPECT_EQ(number(h, "store:MissionProgressValue5"), tableGold(h, 1) + paid);
    if (h.read("store:Gold") != "missing") {
        EXPECT_EQ(number(h, "store:Gold"), gold + paid);
    }
}

// The boss claim pays because BossEnd first raises the difficulty from 1 to 2, and a boss reward
// is 300 times the difficulty, hence 600. The other ways out pay nothing.
INSTANTIATE_TEST_SUITE_P(
    Enemies, LeavingTheField,
    ::testing::Values(
        LeaveCase{"ToTheChestScene", [](Harness& h) { h.engine().loadScene("Chests"); h.frames(1); }, 0},
        LeaveCase{"ToABattle", [](Harness& h) { h.engine().loadScene("Battle"); h.frames(1); }, 0},
        LeaveCase{"ByABossClaim", [](Harness& h) { h.run("call LevelManager.BossEnd boss\ncall LevelManager.GetRewardBoss\nframes 1"); }, 600},
        LeaveCase{"ByQuitting", [](Harness& h) { h.run("app quit"); }, 0},
        LeaveCase{"ToThePool", [](Harness& h) { h.component<character::ObjectPool>().recallAll("Enemy"); }, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Enemies, AnEnemyReusedFromThePoolComesBackWholeAndPaysAgain) {
    Harness h;
    quietField(h);
    engine::Object* first = spawner(h).SpawnEnemy(false);
    kill(h, *first);
    // Without this wait the pool could not hand the same object out again, and the identity check
    // below would fail.
    h.wait(1);  // its removal delay
    engine::Object* again = spawner(h).SpawnEnemy(false);
    // The same address proves that the object was reused; a newly made enemy would have full
    // health anyway and would prove nothing.
    ASSERT_EQ(again, first);
    EXPECT_EQ(number(h, "Health[" + again->name() + "].currentHealth"), tableHealth(h, 1));
    h.engine().loadScene("Chests");  // in play again, then torn down: no second bounty
    h.frames(1);
    // One bounty in total, from the first death. Being disabled by the scene change must not count
    // as a second one.
    EXPECT_EQ(number(h, "ResourcesController.gold"), 500 + tableGold(h, 1));
}

TEST(Enemies, ADeadEnemyIsNotReusedBeforeItsRemovalDelay) {
    Harness h;
    quietField(h);
    engine::Object* first = spawner(h).SpawnEnemy(false);
    kill(h, *first);
    // No time passes between the kill and this spawn, so the dead enemy is still within its
    // removal delay and another object has to be supplied.
    engine::Object* next = spawner(h).SpawnEnemy(false);
    EXPECT_NE(next, first);
}

}  // namespace
}  // namespace dw::test

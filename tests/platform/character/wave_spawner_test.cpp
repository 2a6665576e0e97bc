// The wave spawner: waves come on as the layout says, the ends of levels and boss waves
// are reported when the last enemy is out of play, the spawner stands still while the game
// is stopped, and a level abandoned after a defeat begins again.
#include <string>
#include <vector>

#include "CharacterWorld.h"
#include "platform/character/WaveSpawner.h"
#include "platform/content/ContentFiles.h"

namespace dw::character::test {
namespace {

// Runs a WaveSpawner in simulated time and compares what it puts in play with the times and counts
// of a small layout. A test builds the layout, passes it to `spawner()`, which wires and starts
// the component, then lets time run with `play()` and empties the field with `killAll()`. The
// callbacks append to `events`, so the tests can check both what was reported and in which order.
// The fixture's `level` is the number the spawner reads, and a test changes it to stand in for the
// game moving on.
constexpr const char* kWalker = "Walker";
constexpr const char* kBigWalker = "BigWalker";

// The defaults put the first enemy 1 second after a level begins and leave 2 seconds between
// waves. Tests that don't pass their own delays have `play()` times worked out from these two
// numbers, so a change here shifts their checks.
WaveLayout layoutOf(std::vector<LevelPlan> levels, double startDelay = 1, double gap = 2) {
    WaveLayout layout;
    layout.levelStartDelay = startDelay;
    layout.waveGap = gap;
    layout.levels = std::move(levels);
    return layout;
}

class SpawnerTest : public CharacterWorld {
protected:
    SpawnerTest() {
        // The factory runs later, when an enemy is built, so it copies the name pointer; a
        // reference would outlive the loop variable.
        for (const char* name : {kWalker, kBigWalker})
            engine.registerTemplate(name, [name](engine::Scene& s, engine::Object* parent) -> engine::Object& {
                engine::Object& walker = s.createObject(name, parent);
                // `inPlay()` finds enemies by this tag alone, so a template without it would go
                // uncounted.
                walker.setTag("Enemy");
                walker.setLayer(kEnemyLayer);
                // The boss test expects exactly this 50 as maximum and current health.
                walker.addComponent<Health>().SetHealth(50);
                return walker;
            });
    }

    // The fields are set before the object wakes, and a layout given here replaces the spawner's
    // own afterwards. An empty layout skips that step, so the spawner keeps what came of
    // `layoutFile`, which the two layout file tests rely on.
    WaveSpawner& spawner(const WaveLayout& layout, std::string layoutFile = "") {
        engine::Object& o = scene().createObject("WaveSpawner");
        auto& s = o.addComponent<WaveSpawner>();
        s.enemyTemplate = kWalker;
        s.bossTemplate = kBigWalker;
        s.layoutFile = std::move(layoutFile);
        // Read through the fixture, so assigning `level` in a test is enough to change which level
        // the spawner sees.
        s.levelNumber = [this] { return level; };
        s.onLevelEnd = [this] { events.push_back("level " + std::to_string(level) + " over"); };
        s.onBossWaveEnd = [this](const std::string&) { events.push_back("boss wave over"); };
        scene().wakeNewObjects();
        if (!layout.levels.empty()) s.useLayout(layout);
        steps(1);  // started
        return s;
    }

    std::vector<Health*> inPlay() {
        std::vector<Health*> found;
        // Both templates add a Health, so the pointers collected here can be used without a null
        // check.
        for (engine::Object* o : scene().findWithTag("Enemy")) found.push_back(o->getComponent<Health>());
        return found;
    }
    void killAll() {
        // `inPlay()` returns a finished list before the first kill, so enemies leaving play don't
        // disturb the loop.
        for (Health* h : inPlay()) h->Kill();
    }

    int level = 1;
    std::vector<std::string> events;
};

TEST_F(SpawnerTest, AWaveComesOnOneEnemyAtATimeWithItsSpacing) {
    // Three enemies, 1.5 seconds apart, no boss: they are due at 1.0, 2.5 and 4.0 seconds, and the
    // checks fall at 0.9, 1.1, 2.6 and 4.1.
    WaveSpawner& s = spawner(layoutOf({LevelPlan{{WavePlan{3, 1.5, false}}}}));
    play(0.9);
    EXPECT_EQ(inPlay().size(), 0u);  // the level's start delay
    play(0.2);
    EXPECT_EQ(inPlay().size(), 1u);
    play(1.5);
    EXPECT_EQ(inPlay().size(), 2u);
    play(1.5);
    EXPECT_EQ(inPlay().size(), 3u);
    // Several more spacings pass without a fourth enemy, which shows that the wave stops at its
    // count.
    play(5);
    EXPECT_EQ(inPlay().size(), 3u);
    EXPECT_EQ(s.spawnedInWave, 3);
    for (Health* h : inPlay()) {
        engine::Vec3 at = h->object().position();
        EXPECT_FLOAT_EQ(at.y, s.spawnY);
        EXPECT_LE(std::abs(at.x), s.spawnHalfWidth);
    }
}

TEST_F(SpawnerTest, TheLevelEndsWhenItsLastEnemyIsOutOfPlay) {
    // The first wave's enemies are due at 1.0 and 1.5 seconds, so both are out at 1.6.
    spawner(layoutOf({LevelPlan{{WavePlan{2, 0.5, false}, WavePlan{1, 0, false}}}}));
    play(1.6);
    ASSERT_EQ(inPlay().size(), 2u);
    inPlay()[0]->Kill();
    play(1);
    EXPECT_TRUE(events.empty());  // one of the first wave is still walking
    killAll();
    // The gap of 2 seconds runs from the last kill, not from the last spawn: nothing at 1.9, the
    // next enemy by 2.1.
    play(1.9);
    EXPECT_EQ(inPlay().size(), 0u);  // the wave gap
    play(0.2);
    ASSERT_EQ(inPlay().size(), 1u);
    EXPECT_TRUE(events.empty());
    killAll();
    // One step is enough for the spawner to notice the empty field and report.
    steps(1);
    EXPECT_EQ(events, (std::vector<std::string>{"level 1 over"}));
}

TEST_F(SpawnerTest, ABossWaveEndingALevelReportsTheLevelEndFirst) {
    WaveSpawner& s = spawner(layoutOf({LevelPlan{{WavePlan{1, 0, true}}}}));
    play(1.1);
    auto bosses = inPlay();
    ASSERT_EQ(bosses.size(), 1u);
    // Health can't tell the two templates apart, as both have 50, so the template name on the
    // Pooled component shows that the boss flag chose `bossTemplate`.
    EXPECT_EQ(bosses[0]->object().getComponent<Pooled>()->templateName, kBigWalker);
    EXPECT_EQ(bosses[0]->maximumHealth, 50);  // the template's own health: the spawner adds nothing
    EXPECT_EQ(bosses[0]->currentHealth, 50);
    killAll();
    steps(1);
    EXPECT_EQ(events, (std::vector<std::string>{"level 1 over", "boss wave over"}));
    // The spawner doesn't count up by itself; `level` in the fixture is still 1.
    EXPECT_EQ(s.level, 1);
}

TEST_F(SpawnerTest, StandsStillWhileTheGameIsStoppedAndThenPlaysTheLevelItIsGiven) {
    WaveSpawner& s = spawner(layoutOf({LevelPlan{{WavePlan{1, 0, false}}}, LevelPlan{{WavePlan{2, 0.5, false}}}}));
    play(1.1);
    killAll();
    steps(1);
    ASSERT_EQ(events.size(), 1u);
    engine.setTimeScale(0);  // the level pop-up is open
    // 300 frames of 1/60 second make 5 seconds of real time, well past the 1 second start delay,
    // so an empty field shows that the delay doesn't run at time scale 0.
    for (int i = 0; i < 300; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(inPlay().size(), 0u);
    // Set before time runs again, so the level that begins after the delay is level 2, with
    // enemies due at 1.0 and 1.5 seconds.
    level = 2;  // the reward was claimed
    engine.setTimeScale(1);
    play(1.1);
    EXPECT_EQ(s.level, 2);
    play(0.5);
    EXPECT_EQ(inPlay().size(), 2u);
}

TEST_F(SpawnerTest, ARestartedLevelBeginsAgainFromItsFirstWave) {
    WaveSpawner& s = spawner(layoutOf({LevelPlan{{WavePlan{1, 0, false}, WavePlan{4, 0.5, false}}}}));
    play(1.1);
    killAll();
    // Passes the 2 second gap, so the second wave has begun but has not yet sent out its four
    // enemies.
    play(2.2);
    ASSERT_EQ(s.wave, 2);
    s.RestartLevel();  // the wall fell
    // Clearing the field straight after the restart must not pass for a finished wave or level;
    // `events` is still empty at the end.
    killAll();
    play(0.5);
    EXPECT_EQ(inPlay().size(), 0u);
    EXPECT_EQ(s.wave, 0);
    // 1.1 seconds after the restart the start delay has run out again, and the single enemy of
    // wave 1 comes, not the rest of wave 2.
    play(0.6);
    EXPECT_EQ(s.wave, 1);
    EXPECT_EQ(inPlay().size(), 1u);
    EXPECT_TRUE(events.empty());
}

TEST_F(SpawnerTest, EnemiesAreReusedFromThePool) {
    // Enemies are due at 0.5 and 0.7 seconds, so `play(1)` sees both. The level number stays 1, so
    // the same level begins again in the next round.
    spawner(layoutOf({LevelPlan{{WavePlan{2, 0.2, false}}}}, 0.5, 0.5));
    for (int round = 0; round < 5; ++round) {
        play(1);
        killAll();
        steps(1);
    }
    EXPECT_EQ(events.size(), 5u);
    // Ten spawns in five rounds needed only two objects, the most that were in play at once.
    EXPECT_EQ(pool().made(kWalker), 2);
}

TEST_F(SpawnerTest, ThePlanInViewFollowsTheLevelAndTheLayout) {
    const LevelPlan one{{WavePlan{1, 0, false}}}, two{{WavePlan{2, 0, false}, WavePlan{1, 0, true}}}, three{{WavePlan{3, 0, false}}};
    WaveSpawner& s = spawner(layoutOf({one, two}, 1, 1));
    EXPECT_EQ(s.planInView(), one) << "the first level, during its start delay";
    // No step runs between this change and the check, so `planInView()` has to follow the level
    // number at the moment of the call.
    level = 2;
    EXPECT_EQ(s.planInView(), two) << "the level about to begin changed";
    s.useLayout(layoutOf({three}));
    EXPECT_EQ(s.planInView(), three) << "a new layout, the same level number";
    level = 3;
    // The layout now holds one level, so 3 lies past its end; the test only asks that the view
    // agrees with the layout's own answer.
    EXPECT_EQ(s.planInView(), s.layout().level(3));
}

TEST_F(SpawnerTest, CountsFollowTheTemplatesAndOneTemplateForBothIsCountedOnce) {
    // A start delay of 1000 seconds keeps the waves away, so the counts come from the direct
    // `SpawnEnemy` calls alone.
    WaveSpawner& s = spawner(layoutOf({LevelPlan{{WavePlan{1, 0, false}}}}, 1000));
    s.SpawnEnemy(false);
    s.SpawnEnemy(true);
    EXPECT_EQ(s.enemiesInPlay(), 2);
    EXPECT_EQ(s.bossesInPlay(), 1);
    // The counts go by the current template names. With both set to Walker, the BigWalker already
    // in play drops out, and the one Walker counts as enemy and as boss.
    s.bossTemplate = kWalker;  // as the console may set it
    EXPECT_EQ(s.enemiesInPlay(), 1) << "the walkers alone, counted once";
    EXPECT_EQ(s.bossesInPlay(), 1);
    s.SpawnEnemy(true);
    EXPECT_EQ(s.enemiesInPlay(), 2);
    EXPECT_EQ(s.bossesInPlay(), 2);
    // With the names apart again, two Walkers and one BigWalker make three enemies, one of them a
    // boss.
    s.bossTemplate = kBigWalker;
    EXPECT_EQ(s.enemiesInPlay(), 3);
    EXPECT_EQ(s.bossesInPlay(), 1);
}

TEST_F(SpawnerTest, ABrokenLayoutFileIsReportedAndTheBuiltInLayoutPlayed) {
    content::testing::TempFolder folder;
    // The text stands where a number belongs, and the problem must give the path to that value,
    // with indexes counted from 0.
    auto file = folder.write("waves.json", R"({"levels": [{"waves": [{"enemies": "many"}]}]})");
    WaveSpawner& s = spawner({}, file.string());
    EXPECT_NE(s.layoutProblem.find("waves.json"), std::string::npos) << s.layoutProblem;
    EXPECT_NE(s.layoutProblem.find("levels[0].waves[0].enemies"), std::string::npos) << s.layoutProblem;
    EXPECT_EQ(s.layout(), WaveLayout::builtIn());
}

TEST_F(SpawnerTest, AMissingLayoutFileIsReportedToo) {
    content::testing::TempFolder folder;
    // The folder exists and only the file is absent, so the report is about the file itself.
    WaveSpawner& s = spawner({}, (folder.path() / "none.json").string());
    EXPECT_NE(s.layoutProblem.find("missing"), std::string::npos) << s.layoutProblem;
    EXPECT_EQ(s.layout(), WaveLayout::builtIn());
}

}  // namespace
}  // namespace dw::character::test

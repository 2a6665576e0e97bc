#pragma once
// The campaign's wave spawner: plays the levels of the wave layout one after another.
// A level waits its start delay, then sends its waves: each wave's enemies come on one by
// one, `spacing` seconds apart, at a random point of the spawn line, taken from the
// scene's pool. A wave ends when all its enemies have come on and none is left in play;
// the next wave follows after the wave gap. At the end of a boss wave the spawner reports
// it, and at the end of a level's last wave it reports the level's end (the level end
// first when both fall together).
//
// Every wait is in game time, so the spawner stands still while a pop-up has stopped the
// game, and the level it plays next is read only once the game runs again (after the
// reward was claimed). A level abandoned by RestartLevel (a defeat at the wall) is
// played again from its first wave once the game runs again and the start delay has passed.
// A level's start delay begins only once `holdsLevelStart` (when set) lets it: a new game's
// first level waits for the player's first die.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/character/WaveLayout.h"
#include "platform/engine/Component.h"

namespace dw::character {

class ObjectPool;

class WaveSpawner : public engine::Component {
    DW_COMPONENT(WaveSpawner)
public:
    std::string enemyTemplate = "Enemy";
    std::string bossTemplate = "Boss";
    std::string layoutFile = "waves.json";  ///< in the assets folder
    float spawnY = 7.5f;                    ///< the spawn line, world units
    float spawnHalfWidth = 3.5f;            ///< enemies come on within ±this of x = 0
    ObjectPool* pool = nullptr;             ///< the scene's pool unless set

    std::function<int()> levelNumber;                               ///< the level to play, from 1
    std::function<void()> onLevelEnd;                               ///< the waves of a level are over
    std::function<void(const std::string& message)> onBossWaveEnd;  ///< a boss wave is over
    std::function<bool()> holdsLevelStart;                          ///< true: the next level does not begin yet

    /// Plays `layout` from now on, starting the current level afresh.
    void useLayout(WaveLayout layout);
    const WaveLayout& layout() const { return *layout_; }
    /// Abandons the level in play; it begins again from its first wave.
    void RestartLevel();
    /// Brings one enemy (or boss) on at a random point of the spawn line.
    engine::Object* SpawnEnemy(bool boss);
    int enemiesInPlay() const;
    /// Bosses now in play.
    int bossesInPlay() const;

    void awake() override;
    void start() override;
    void update() override;
    void reflect(engine::Reflection& r) override;

    // What the spawner is doing, for the console.
    std::int32_t level = 0;          ///< the level being played, from 1 (0 before the first)
    std::int32_t wave = 0;           ///< its wave, from 1 (0 during the start delay)
    std::int32_t spawnedInWave = 0;  ///< enemies of the wave that have come on
    std::int32_t inPlay = 0;         ///< enemies in play, refreshed every frame
    std::string layoutProblem;       ///< why the layout file was not used, if it was not

    /// The level in play, or the one about to begin while its start delay runs.
    int levelInView() const;
    /// The plan of the level in view, asked for every frame: looked up again only when the
    /// level in view or the layout changed.
    const LevelPlan& planInView() const;

private:
    engine::Sequence PlayLevels();
    auto waitOrRestart(double seconds);
    void loadLayout();
    /// Holds `layout`, forgetting the plan found in the one before.
    void setLayout(std::shared_ptr<const WaveLayout> layout);
    int currentLevelNumber() const;
    void reportWaveEnd(const WavePlan& plan, bool lastOfLevel);

    /// Shared with every spawner of this thread that loaded the same file.
    std::shared_ptr<const WaveLayout> layout_ = std::make_shared<const WaveLayout>(WaveLayout::builtIn());
    bool restart_ = false;
    mutable const LevelPlan* planInView_ = nullptr;  ///< of planInViewNumber_ in layout_; none: to look up
    mutable int planInViewNumber_ = 0;

    /// A template's count of objects in play in the pool, asked for every frame: found once,
    /// and again only when the pool or the template changed.
    struct Tally {
        const ObjectPool* pool = nullptr;
        std::string templateName;
        std::shared_ptr<const int> count;
    };
    int countOf(Tally& tally, const std::string& templateName) const;
    void findTally(Tally& tally, const std::string& templateName) const;
    mutable Tally enemies_, bosses_;
};

}  // namespace dw::character

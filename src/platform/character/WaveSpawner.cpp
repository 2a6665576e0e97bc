/*
 * Plays levels as one coroutine that spawns enemies from the object pool and watches the pool's
 * counts to learn when a wave is beaten. awake settles the layout and the pool, start launches
 * PlayLevels, and the loop then moves itself forward from wait to wait. RestartLevel steers it
 * only through restart_, which the loop checks around its waits, while useLayout stops the
 * coroutine and launches a new one. level and wave, written by the loop, also decide which plan
 * planInView hands out.
 */
#include "platform/character/WaveSpawner.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "platform/character/ObjectPool.h"
#include "platform/content/Assets.h"
#include "platform/content/KeptRead.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"

namespace dw::character {

void WaveSpawner::awake() {
    loadLayout();
    if (!pool) pool = &ObjectPool::of(scene());
}

void WaveSpawner::loadLayout() {
    // With no file named, the layout already held stays, which at first is the built-in one.
    if (layoutFile.empty()) return;
    const content::TableLibrary* tables = engine().services().tables;
    std::filesystem::path file = (tables ? tables->assets() : content::assetsDir()) / layoutFile;
    // The main scene loads its layout each time it starts, which is after every chest and fight.
    using Loaded = std::variant<std::shared_ptr<const WaveLayout>, content::LoadProblem>;
    // A refused file is kept like a good one: while its time and size can be read and stay the
    // same it is not parsed again, though its problem is printed on each load.
    const Loaded& loaded = content::keptRead(file, [](const std::filesystem::path& f) -> Loaded {
        auto read = WaveLayout::load(f);
        if (auto* problem = std::get_if<content::LoadProblem>(&read)) return *problem;
        return std::make_shared<const WaveLayout>(std::get<WaveLayout>(std::move(read)));
    });
    if (auto* problem = std::get_if<content::LoadProblem>(&loaded)) {
        layoutProblem = content::describe(*problem);
        std::cerr << "dicewall: " << layoutProblem << "; the built-in wave layout is played\n";
        setLayout(std::make_shared<const WaveLayout>(WaveLayout::builtIn()));
        return;
    }
    layoutProblem.clear();
    // Copies the shared pointer, because the reference from keptRead is good only until the next
    // call from this place, while the spawner needs the layout for longer.
    setLayout(std::get<std::shared_ptr<const WaveLayout>>(loaded));
}

void WaveSpawner::setLayout(std::shared_ptr<const WaveLayout> layout) {
    layout_ = std::move(layout);
    // The remembered plan points into the layout just replaced, which may have been freed with its
    // last owner.
    planInView_ = nullptr;
}

void WaveSpawner::start() { startSequence(PlayLevels()); }

void WaveSpawner::useLayout(WaveLayout layout) {
    setLayout(std::make_shared<const WaveLayout>(layout.levels.empty() ? WaveLayout::builtIn() : std::move(layout)));
    // The running loop has to end first, or two of them would spawn side by side. Before the
    // component has started nothing is launched here; start does that, with the new layout already
    // in place.
    stopAllSequences();
    if (hasStarted() && object().activeInHierarchy()) startSequence(PlayLevels());
}

// Enemies in play are left alone. A restart asked for during the start delay does not cut that
// wait short: the wave loop is then skipped and a whole new delay begins.
void WaveSpawner::RestartLevel() { restart_ = true; }

// Without a levelNumber callback the level is 1, and an answer of 0 or less is raised to 1.
int WaveSpawner::currentLevelNumber() const { return std::max(levelNumber ? levelNumber() : 1, 1); }

// While wave is 0, level still holds the number played last, so the coming one is asked for
// instead.
int WaveSpawner::levelInView() const { return wave > 0 ? level : currentLevelNumber(); }

const LevelPlan& WaveSpawner::planInView() const {
    const int number = levelInView();
    if (!planInView_ || number != planInViewNumber_) {
        planInView_ = &layout_->level(number);
        planInViewNumber_ = number;
    }
    return *planInView_;
}

// Apart from countOf, whose every call would otherwise make room for this rare one.
[[gnu::cold, gnu::noinline]] void WaveSpawner::findTally(Tally& tally, const std::string& templateName) const {
    // A null count is remembered as well and reads as 0 in countOf, so even without a pool the
    // search is not repeated for the same name.
    tally = {pool, templateName, pool ? pool->tallyOf(templateName) : nullptr};
}

int WaveSpawner::countOf(Tally& tally, const std::string& templateName) const {
    if (tally.pool != pool || tally.templateName != templateName) [[unlikely]]
        findTally(tally, templateName);
    return tally.count ? *tally.count : 0;
}

// Enemies and bosses of one template share the pool's count, which holds them all.
int WaveSpawner::enemiesInPlay() const {
    const int enemies = countOf(enemies_, enemyTemplate);
    const int bosses = countOf(bosses_, bossTemplate);
    // Compares the pointers, not the numbers: one shared count of 4 gives 4, while two separate
    // counts of 4 give 8.
    return bosses_.count == enemies_.count ? enemies : enemies + bosses;
}

int WaveSpawner::bossesInPlay() const { return countOf(bosses_, bossTemplate); }

void WaveSpawner::update() { inPlay = enemiesInPlay(); }

engine::Object* WaveSpawner::SpawnEnemy(bool boss) {
    if (!pool) pool = &ObjectPool::of(scene());
    float x = engine().random().range(-spawnHalfWidth, spawnHalfWidth);
    engine::Object* enemy = pool->take(boss ? bossTemplate : enemyTemplate, {x, spawnY, 0});
    if (!enemy) return nullptr;
    inPlay = enemiesInPlay();
    return enemy;
}

// The boss message names the level just played even if onLevelEnd moves levelNumber on, since
// level is reassigned only after the next start delay.
void WaveSpawner::reportWaveEnd(const WavePlan& plan, bool lastOfLevel) {
    if (lastOfLevel && onLevelEnd) onLevelEnd();
    if (plan.boss && onBossWaveEnd) onBossWaveEnd("boss wave of level " + std::to_string(level) + " is over");
}

// A wait of game time that a restart cuts short.
auto WaveSpawner::waitOrRestart(double seconds) {
    // The margin forgives rounding: for a wait of 1 second from time 0, a clock at
    // 0.9999999999999999 counts as arrived. The lambda below copies the value because it is called
    // after this function has returned.
    double until = engine().time() + seconds - 1e-9;
    return engine::waitUntil([this, until] { return restart_ || engine().time() >= until; });
}

engine::Sequence WaveSpawner::PlayLevels() {
    for (;;) {
        restart_ = false;
        wave = 0;
        spawnedInWave = 0;
        if (holdsLevelStart && holdsLevelStart()) co_await engine::waitUntil([this] { return !holdsLevelStart(); });
        co_await engine::waitSeconds(layout_->levelStartDelay);
        level = currentLevelNumber();
        // A copy kept in the coroutine, so the waves being played do not hang on layout_ across
        // the waits.
        const LevelPlan plan = layout_->level(level);
        for (size_t w = 0; w < plan.waves.size() && !restart_; ++w) {
            const WavePlan& current = plan.waves[w];
            wave = static_cast<std::int32_t>(w + 1);
            spawnedInWave = 0;
            for (int i = 0; i < current.enemies && !restart_; ++i) {
                // No wait before the first enemy: three enemies with a spacing of 2 come on at 0,
                // 2 and 4 seconds.
                if (i > 0) co_await waitOrRestart(current.spacing);
                // The wait also ends on a restart, and without this check one more enemy of the
                // abandoned wave would come on.
                if (restart_) break;
                SpawnEnemy(current.boss);
                ++spawnedInWave;
            }
            if (restart_) break;
            // Asks the pool's counts directly, as inPlay may be a frame old. Enemies brought on
            // through the console hold the wave open too.
            co_await engine::waitUntil([this] { return restart_ || enemiesInPlay() == 0; });
            // An abandoned wave leaves before reportWaveEnd, so neither callback hears of it.
            if (restart_) break;
            bool last = w + 1 == plan.waves.size();
            reportWaveEnd(current, last);
            // After the last wave the next level's start delay takes the place of the gap.
            if (!last) co_await waitOrRestart(layout_->waveGap);
        }
    }
}

void WaveSpawner::reflect(engine::Reflection& r) {
    r.field("enemyTemplate", &enemyTemplate);
    r.field("bossTemplate", &bossTemplate);
    r.field("layoutFile", &layoutFile);
    r.field("spawnY", &spawnY);
    r.field("spawnHalfWidth", &spawnHalfWidth);
    r.field("level", &level);
    r.field("wave", &wave);
    r.field("spawnedInWave", &spawnedInWave);
    r.field("inPlay", &inPlay);
    r.field("layoutProblem", &layoutProblem);
    r.operation("RestartLevel", [this] { RestartLevel(); });
    // The console operations take no argument, so each kind of enemy gets its own.
    r.operation("SpawnEnemy", [this] { SpawnEnemy(false); });
    r.operation("SpawnBoss", [this] { SpawnEnemy(true); });
}

}  // namespace dw::character

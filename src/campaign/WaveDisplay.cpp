#include "campaign/WaveDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "campaign/DestroyOnDeath.h"
#include "platform/character/Health.h"
#include "platform/character/WaveSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
void setShown(engine::Object* object, bool shown) {
    // update runs every frame, so setActive is called only when the state really changes.
    if (object && object->activeSelf() != shown) object->setActive(shown);
}
}  // namespace

void WaveDisplay::update() {
    if (!spawner) return;
    const character::LevelPlan& plan = spawner->planInView();
    const int waves = static_cast<int>(plan.waves.size());
    const int wave = std::clamp<int>(spawner->wave, 0, waves);
    if (wave != lastWave_) waveTime_ = 0;
    lastWave_ = wave;
    waveTime_ += engine().deltaTime();

    // A wave is done once all its enemies came on and none is left.
    bool waveDone = false;
    float share = 0;
    if (wave > 0) {
        const character::WavePlan& current = plan.waves[static_cast<size_t>(wave - 1)];
        int gone = std::clamp(spawner->spawnedInWave - spawner->inPlay, 0, current.enemies);
        waveDone = spawner->spawnedInWave >= current.enemies && spawner->inPlay == 0;
        share = static_cast<float>(wave - 1) + static_cast<float>(gone) / static_cast<float>(current.enemies);
    }
    progress = waves > 0 ? std::clamp(share / static_cast<float>(waves), 0.0f, 1.0f) : 0;
    if (waveFill) waveFill->value = progress;
    showWaveText(std::max(wave, 1), waves);
    setShown(bossMark, !plan.waves.empty() && plan.waves.back().boss);

    // The wave to fight next: the one in play, or the following one once it is done.
    int next = wave == 0 ? 1 : (waveDone && wave < waves ? wave + 1 : wave);
    bool bossNext = next >= 1 && next <= waves && plan.waves[static_cast<size_t>(next - 1)].boss;
    warning = bossNext && (next != wave || waveTime_ < kWarningSeconds);
    setShown(bossWarning, warning);
    showBoss(spawner->bossesInPlay() > 0);
}

void WaveDisplay::setWaveWord(std::string word) {
    waveWord_ = std::move(word);
    shownWave_ = -1;
}

// The label changes a few times a level; it is written anew only then.
void WaveDisplay::showWaveText(int wave, int waves) {
    if (!waveText || (wave == shownWave_ && waves == shownWaves_)) return;
    shownWave_ = wave;
    shownWaves_ = waves;
    waveText->text = waveWord_ + " " + std::to_string(wave) + "/" + std::to_string(waves);
}

// The scene's list stands while its tree does: no component came or went, no object was destroyed.
const std::vector<DestroyOnDeath*>& WaveDisplay::deaths() {
    if (deathsOf_ != scene().treeVersion()) {
        deaths_ = scene().componentsOfType<DestroyOnDeath>();
        deathsOf_ = scene().treeVersion();
    }
    return deaths_;
}

// Only while a boss is in play is the field searched for it.
void WaveDisplay::showBoss(bool bossInPlay) {
    const character::Health* boss = nullptr;
    if (bossInPlay)
        for (DestroyOnDeath* death : deaths())
            if (death->boss && death->object().activeInHierarchy() && death->health && death->health->currentHealth > 0) {
                boss = death->health;
                break;
            }
    bossShown = boss != nullptr;
    setShown(bossBar, bossShown);
    if (boss && bossFill)
        bossFill->value = boss->maximumHealth > 0
                              ? std::clamp(static_cast<float>(boss->currentHealth) / static_cast<float>(boss->maximumHealth), 0.0f, 1.0f)
                              : 0;
}

void WaveDisplay::reflect(engine::Reflection& r) {
    r.field("progress", &progress);
    r.field("warning", &warning);
    r.field("bossShown", &bossShown);
}

}  // namespace dw

#pragma once
// What the top of the field tells the player about the waves of the level in play: its
// progress on the wave bar (waves done and to come, "Wave 2/3"), a warning before a boss
// wave comes on, and, while a boss is in play, its health on a large bar across the top of
// the field. It reads the wave spawner and the boss's health and changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace dw {

class DestroyOnDeath;
namespace character {
class WaveSpawner;
}
namespace engine {
class Slider;
class Text;
}  // namespace engine

class WaveDisplay : public engine::Component {
    DW_COMPONENT(WaveDisplay)
public:
    static constexpr double kWarningSeconds = 2.5;  ///< game seconds the warning stays once the boss wave began

    character::WaveSpawner* spawner = nullptr;
    engine::Slider* waveFill = nullptr;
    engine::Text* waveText = nullptr;       ///< "Wave 2/3"
    engine::Object* bossMark = nullptr;     ///< at the bar's end when the level ends with a boss wave
    engine::Object* bossWarning = nullptr;  ///< shown before a boss wave and as it begins
    engine::Object* bossBar = nullptr;      ///< shown while a boss is in play
    engine::Slider* bossFill = nullptr;

    // What it shows, for the console.
    float progress = 0;  ///< share of the level's waves done, 0 to 1
    bool warning = false;
    bool bossShown = false;

    /// The label's word before the numbers ("Wave"), in the player's language.
    void setWaveWord(std::string word);

    void update() override;
    void reflect(engine::Reflection& r) override;

private:
    void showWaveText(int wave, int waves);
    void showBoss(bool bossInPlay);
    const std::vector<DestroyOnDeath*>& deaths();

    std::int32_t lastWave_ = -1;
    double waveTime_ = 0;  ///< game seconds since the wave in play began
    int shownWave_ = -1;   ///< what the wave label says, so it is only rebuilt when that or the word changes
    int shownWaves_ = -1;
    std::string waveWord_ = "Wave";
    std::vector<DestroyOnDeath*> deaths_;  ///< the scene's, as its tree stood at deathsOf_
    std::uint64_t deathsOf_ = 0;
};

}  // namespace dw

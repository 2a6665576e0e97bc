#pragma once
// The player's wall. An enemy reaching it ends the attempt: the game stops, the defeat
// pop-up offers a small consolation reward, and every enemy on the field is killed one
// frame later without bounty. The pop-up's three ways out pay nothing, 50 × D or 150 × D;
// each resumes the game and starts the 5-second recovery, during which kills still pay
// nothing and no level or boss pop-up opens. A defeat changes neither level nor difficulty.
#include <cstdint>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
namespace character {
class WaveSpawner;
}
class ResourcesController;

class WallDestroy : public engine::Component {
    DW_COMPONENT(WallDestroy)
public:
    static constexpr double kRecoverySeconds = 5;  ///< game time after the pop-up closes

    engine::Object* failedPopUp = nullptr;
    engine::AudioSource* soundLose = nullptr;
    engine::Text* rewardLoseText = nullptr;
    engine::Text* rewardLoseGemText = nullptr;  ///< the consolation's gems, shown beside its gold
    ResourcesController* resourcesController = nullptr;
    character::WaveSpawner* waveSpawner = nullptr;  ///< told to play the level again

    void ClosePopUp();
    void CloseFailed();
    void CloseFailedX3();
    void DestroyAllEnemy();
    void LevelFailedTimer();

    /// The defeat: what happens when an enemy reaches the wall.
    void LevelFailed();

    void onTriggerEnter(engine::Collider& other) override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence KillAllEnemies();
    engine::Sequence RecoverAfterDefeat(std::int32_t defeat);
    void Close(std::int32_t goldPerDifficulty, std::int32_t gems);

    std::int32_t defeats_ = 0;  ///< defeats so far in this scene
};

}  // namespace dw

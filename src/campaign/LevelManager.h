#pragma once
// The campaign of the main scene: the level number shown to the player, the difficulty D
// that sets the strength and bounty of enemies, and the two reward pop-ups. The end of a
// level's waves opens the level pop-up; the end of a boss wave raises D and opens the boss
// pop-up, whose claim ends in the chest scene. While a defeat at the wall is handled
// (levelFailed), neither pop-up opens. Every reward is a fixed multiple of D.
#include <cstdint>
#include <string>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class ResourcesController;

/// What one claim pays: gold per point of difficulty, gems, energy, and the chest it opens (0: none).
struct CampaignReward {
    std::int32_t goldPerDifficulty = 0;
    std::int32_t gems = 0;
    std::int32_t energy = 0;
    std::int32_t chest = 0;

    std::int32_t goldAt(std::int32_t difficulty) const;
};

class LevelManager : public engine::Component {
    DW_COMPONENT(LevelManager)
public:
    static constexpr CampaignReward kLevelReward{100, 1, 0, 0};
    static constexpr CampaignReward kLevelRewardVideo{300, 3, 0, 0};
    static constexpr CampaignReward kLevelRewardX5{500, 5, 0, 0};
    static constexpr CampaignReward kBossReward{300, 5, 1, 1};
    static constexpr CampaignReward kBossRewardVideo{900, 15, 3, 2};
    static constexpr CampaignReward kBossRewardX5{1500, 25, 5, 3};

    engine::Text* levelText = nullptr;
    engine::Text* levelClearText = nullptr;
    engine::Object* popUp = nullptr;      ///< the level pop-up
    engine::Object* popUpBoss = nullptr;  ///< the boss pop-up
    engine::Text* rewardLevelText = nullptr;
    engine::Text* rewardBossText = nullptr;
    engine::Text* rewardLevelGemText = nullptr;  ///< the level reward's gems, shown beside its gold
    engine::Text* rewardBossGemText = nullptr;   ///< the boss reward's gems
    engine::AudioSource* soundWin = nullptr;
    ResourcesController* resourcesController = nullptr;

    void RefreshLevel();
    /// A level won: the streak of defeats at the wall ends, and its hint with it.
    void LevelUp();
    void EndDefeatStreak();
    void OpenPopUpLevelUp();
    /// `msg` names the wave that ended; it is not used.
    void BossEnd(const std::string& msg);
    void GetRewardLevel();
    void GetRewardLevelX5();
    void GetRewardBoss();
    void GetRewardBossX5();

    /// Pays a level reward and stays in the scene one level higher.
    void ClaimLevel(const CampaignReward& reward);
    /// Pays a boss reward, one level higher, and opens the reward's chest in the chest scene.
    void ClaimBoss(const CampaignReward& reward);
    /// Adds to the battle energy and writes it at once (also where the battle hub does not run).
    void AddEnergy(std::int32_t energy);

    void start() override;
    void reflect(engine::Reflection& r) override;

private:
    void Pay(std::int32_t gold, std::int32_t gems);
    void CountEarnings(std::int32_t gold, std::int32_t gems);
};

}  // namespace dw

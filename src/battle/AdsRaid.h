#pragma once
// The claims of a fight's result windows, in both fight scenes. Every claim adds the fight
// to the record, sets the time scale back to 1 and leaves the scene: a victory pays gems
// and opens a chest (silver, epic after a video, magic for the three-fold claim); a
// defeat pays nothing, or gold and gems after a video or with the two-fold claim, and
// goes back through the loader. A claim pays once: a second press while the scene is
// being replaced, or a video report arriving after another claim, pays nothing; nor does
// a victory claim while the defeat window is shown (a fight that ended in a draw, which
// counts as a defeat).
#include <cstdint>
#include <memory>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class AdsRaid : public engine::Component {
    DW_COMPONENT(AdsRaid)
public:
    static constexpr double kNotAdsSeconds = 2;  ///< real time
    // What each claim pays (the chests by number: 2 silver, 3 epic, 4 magic).
    static constexpr std::int32_t kVideoGold = 3000, kVideoGems = 3;
    static constexpr std::int32_t kDoubleGold = 6000, kDoubleGems = 6;
    static constexpr std::int32_t kClaimGems = 10, kVideoWinGems = 20, kTripleGems = 30;
    static constexpr std::int32_t kSilverChest = 2, kEpicChest = 3, kMagicChest = 4;

    GuardedInt totalGold{0};  ///< the stored balance when the scene started
    GuardedInt totalGem{0};
    engine::Object* notAds = nullptr;  ///< shown when no rewarded video is available
    engine::Object* defeatWindow = nullptr;

    void LoseClaim();
    void LoseRewardedVideo();
    void VideoComplete(bool completed);
    void LoseRewardX2();
    void WinClaim();
    void WinRewardedVideo();
    void WinVideoComplete(bool completed);
    void WinClaimX3();
    void GoMainScene();

    bool claimed() const { return claimed_; }

    void awake() override;
    void start() override;
    void onDestroy() override;
    void reflect(engine::Reflection& r) override;

private:
    void ClaimDefeat(std::int32_t gold, std::int32_t gems);
    void ClaimVictory(std::int32_t gems, std::int32_t chest);
    void AskForVideo(void (AdsRaid::*report)(bool));
    engine::Sequence Closed();
    bool claimed_ = false;
    std::shared_ptr<AdsRaid*> self_;  ///< what a late video report finds; emptied when the scene goes
};

}  // namespace dw

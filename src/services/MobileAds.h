#pragma once
// Rewarded videos in the main scene: a video in exchange for a larger reward (three times
// the level or boss reward, the defeat reward, twice the offline income, 10 energy up to
// five times a mission cycle), the consent check at the start, and the privacy page.
// Every offer asks the advertising service for a video; with none ready, the notice
// `notAds` shows for 2 seconds of real time. A report pays only while its offer stands: the
// pop-up that offered it still open, the scene the same, no report for it yet.
#include <cstdint>
#include <memory>

#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "services/PrivacyPage.h"

namespace dw {

namespace engine {
class Text;
}
class LevelManager;
class ResourcesController;
class WallDestroy;

class MobileAds : public engine::Component {
    DW_COMPONENT(MobileAds)
public:
    static constexpr std::int32_t kEnergyVideosPerCycle = 5;
    static constexpr std::int32_t kEnergyPerVideo = 10;
    static constexpr std::int32_t kIncomeVideoTimes = 2;  ///< the offline income and 2 gems
    static constexpr double kNoticeSeconds = 2;           ///< real time

    engine::Text* adsEnergyText = nullptr;
    engine::Object* notAds = nullptr;
    engine::Object* GDPRPopup = nullptr;
    ResourcesController* resourcesController = nullptr;
    LevelManager* levelManager = nullptr;
    WallDestroy* wallDestroy = nullptr;
    engine::Object* popUpIncome = nullptr;  ///< the offline-income pop-up
    PrivacyPage privacyPage;                ///< the consent pop-up's link, and its notice when no browser shows it

    void RewardedVideoX3();
    void RewardedVideoBoss();
    void RewardedVideoFailed();
    void RewardedVideoIncome();
    void EnergyVideo();
    /// The notice's OK: hides it before its time is up.
    void CloseNotAds();
    /// The consent pop-up's privacy-policy link: the page in the player's browser.
    void PolicyUrl();
    void ClosePolicyNotice();

    void VideoCompleteX3(bool completed);
    void VideoCompleteBoss(bool completed);
    void VideoCompleteFailed(bool completed);
    void VideoCompleteIncome(bool completed);
    void EnergyVideoComplete(bool completed);

    void start() override;
    void update() override;
    void onDestroy() override;
    void reflect(engine::Reflection& r) override;

private:
    using Handler = void (MobileAds::*)(bool);
    /// Shows a video for `handler`, offered by `popUp` (none: the offer stands until reported).
    void Offer(Handler handler, engine::Object* popUp);
    void ShowNotice();
    engine::Sequence HideNotice(std::int32_t notice);
    void RefreshEnergyVideos();
    bool Shown(const engine::Object* popUp) const;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  ///< reports check it: gone with the scene
    std::int32_t offers_ = 0;                                     ///< offers made so far
    std::int32_t standingOffer_ = 0;                              ///< the offer a report may pay for; 0: none
    engine::Object* offeredBy_ = nullptr;
    std::int32_t notices_ = 0;             ///< notices shown so far; only the latest one hides it
    std::int32_t energyVideosShown_ = -1;  ///< the count adsEnergyText shows
};

}  // namespace dw

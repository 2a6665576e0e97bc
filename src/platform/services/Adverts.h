#pragma once
// The advertising service: the player's advert consent and rewarded videos. The game asks,
// in this order: has the player's consent answer been recorded, initialise, is a rewarded
// video ready, show one. A shown video reports once, on the main thread during a later
// frame, after it has closed: true when it was watched to the end.
#include <functional>

namespace dw::services {

using VideoReport = std::function<void(bool completed)>;

class AdvertService {
public:
    virtual ~AdvertService() = default;

    /// True once the player has answered the consent question, either way.
    virtual bool consentRecorded() = 0;
    /// Records the player's answer; the service keeps it across runs.
    virtual void setConsent(bool granted) = 0;
    virtual void initialise() = 0;
    /// True when showRewardedVideo would play a video now.
    virtual bool rewardedVideoReady() = 0;
    /// Plays a video; when none is ready the report comes all the same, not completed.
    virtual void showRewardedVideo(VideoReport report) = 0;
};

}  // namespace dw::services

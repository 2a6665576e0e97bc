#pragma once
// The advertising service on the desktop. A "video" is a full-window sponsor screen of the
// game's own, made from the template kSponsorScreen in the current scene; the player
// watches it to the end or closes it early. The `adverts` setting chooses:
//   fake     the sponsor screen (the default)
//   instant  every video completes at once, a frame after it is asked for
//   none     no video is ever ready
// The consent answer is kept in the game's save under the service's own keys. The console
// controls override readiness (`ads ready|none`) and end the video playing (`ads complete`,
// `ads close`).
#include <optional>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/services/Adverts.h"

namespace dw::engine {
class Engine;
}
namespace dw::store {
class GuardedPrefs;
}

namespace dw::services {

class RewardedVideoPlayer;

enum class AdvertMode {
    Fake,
    Instant,
    None
};

/// The mode a setting names ("fake", "instant", "none"); none for anything else.
std::optional<AdvertMode> advertModeNamed(std::string_view name);

/// The templates a video is played from; the scenes register them.
inline constexpr std::string_view kSponsorScreen = "SponsorScreen";
inline constexpr std::string_view kInstantVideo = "InstantVideo";

class DesktopAdverts final : public AdvertService {
public:
    DesktopAdverts(AdvertMode mode, store::GuardedPrefs& save);
    /// The engine whose current scene shows the videos; until then none is ready.
    void attach(engine::Engine& engine) { engine_ = &engine; }

    bool consentRecorded() override;
    void setConsent(bool granted) override;
    void initialise() override { initialised_ = true; }
    bool rewardedVideoReady() override;
    void showRewardedVideo(VideoReport report) override;

    // Console controls.
    /// `ads ready` (which also initialises the service) or `ads none`.
    void setVideosAvailable(bool available);
    /// Ends the video playing now, watched to the end or closed early; false when none plays.
    bool endVideo(bool completed);

    AdvertMode mode() const { return mode_; }
    bool initialised() const { return initialised_; }
    bool playing() const { return player() != nullptr; }
    /// The consent answer recorded, when there is one.
    std::optional<bool> consent();

private:
    /// The player of the video playing, if any.
    RewardedVideoPlayer* player() const;

    AdvertMode mode_;
    store::GuardedPrefs& save_;
    engine::Engine* engine_ = nullptr;
    bool initialised_ = false;
    bool available_;
    engine::ObjectRef video_;  ///< the video playing, if any
};

}  // namespace dw::services

/*
 * Plays rewarded videos as objects made in the engine's current scene and says whether one could
 * play now. A video is ready once the service is initialised, availability is on, an attached
 * engine has a scene and none is playing. The object is held by weak reference, so playing() and
 * endVideo() look it up afresh through player() on each call.
 */
#include "platform/services/DesktopAdverts.h"

#include "platform/engine/Engine.h"
#include "platform/services/RewardedVideoPlayer.h"
#include "platform/services/ServiceKeys.h"

namespace dw::services {

std::optional<AdvertMode> advertModeNamed(std::string_view name) {
    if (name == "fake") return AdvertMode::Fake;
    if (name == "instant") return AdvertMode::Instant;
    if (name == "none") return AdvertMode::None;
    return std::nullopt;
}

DesktopAdverts::DesktopAdverts(AdvertMode mode, store::GuardedPrefs& save)
    : mode_(mode), save_(save), available_(mode != AdvertMode::None) {}

bool DesktopAdverts::consentRecorded() { return keys::adsConsentRecorded.read(save_); }

void DesktopAdverts::setConsent(bool granted) {
    keys::adsConsentGiven.write(save_, granted);
    // Written after the answer, since consent() trusts the answer only once this flag is set.
    keys::adsConsentRecorded.write(save_, true);
}

std::optional<bool> DesktopAdverts::consent() {
    if (!consentRecorded()) return std::nullopt;
    return keys::adsConsentGiven.read(save_);
}

bool DesktopAdverts::rewardedVideoReady() {
    return initialised_ && available_ && !playing() && engine_ && engine_->currentScene();
}

void DesktopAdverts::showRewardedVideo(VideoReport report) {
    engine::Scene* scene = engine_ ? engine_->currentScene() : nullptr;
    if (!scene) return;  // no scene, nobody to report to
    bool ready = rewardedVideoReady();
    // A request that is not ready takes the instant template in any mode, so its report still
    // arrives.
    engine::Object* video = scene->instantiate(ready && mode_ == AdvertMode::Fake ? kSponsorScreen : kInstantVideo);
    auto* player = video ? video->getComponent<RewardedVideoPlayer>() : nullptr;
    if (!player) return;
    if (!ready) player->endsCompleted = false;  // nothing to watch: the report says so, a frame later
    video_ = video->weak_from_this();
    player->play(std::move(report));
}

void DesktopAdverts::setVideosAvailable(bool available) {
    available_ = available;
    if (available) initialised_ = true;
}

RewardedVideoPlayer* DesktopAdverts::player() const {
    auto video = video_.lock();
    auto* player = video && !video->isDestroyed() ? video->getComponent<RewardedVideoPlayer>() : nullptr;
    // A finished player counts as none, so video_ needs no reset when a video ends.
    return player && player->isPlaying() ? player : nullptr;
}

bool DesktopAdverts::endVideo(bool completed) {
    RewardedVideoPlayer* playing = player();
    if (!playing) return false;
    playing->finish(completed);
    return true;
}

}  // namespace dw::services

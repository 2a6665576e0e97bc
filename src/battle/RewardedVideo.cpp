/*
 * Wraps an advertising service that may be absent: without one, no video counts as ready and a
 * request to show one is reported as not completed.
 */
#include "battle/RewardedVideo.h"

#include "platform/engine/Engine.h"
#include "platform/services/Adverts.h"

namespace dw::battle {

bool rewardedVideoReady(engine::Engine& engine) {
    services::AdvertService* adverts = engine.services().adverts;
    return adverts && adverts->rewardedVideoReady();
}

void showRewardedVideo(engine::Engine& engine, std::function<void(bool)> report) {
    if (services::AdvertService* adverts = engine.services().adverts) adverts->showRewardedVideo(std::move(report));
    else if (report) report(false);
}

}  // namespace dw::battle

#include "battle/RewardedVideo.h"

namespace dw::battle {

bool rewardedVideoReady(engine::Engine&) { return false; }

void showRewardedVideo(engine::Engine&, std::function<void(bool)> report) {
    if (report) report(false);
}

}  // namespace dw::battle

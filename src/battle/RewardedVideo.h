#pragma once
// The fight results' way to the advertising service: whether a rewarded video can be
// shown now, and showing one with a report of whether it was watched to the end.
#include <functional>

namespace dw::engine {
class Engine;
}

namespace dw::battle {

bool rewardedVideoReady(engine::Engine& engine);
/// The report comes once, on the main thread, in a later frame.
void showRewardedVideo(engine::Engine& engine, std::function<void(bool completed)> report);

}  // namespace dw::battle

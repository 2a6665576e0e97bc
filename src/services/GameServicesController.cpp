/*
 * Both components look up an optional platform service when they act, and do nothing where the
 * engine offers none.
 */
#include "services/GameServicesController.h"

#include "platform/engine/Engine.h"
#include "platform/services/GameServices.h"

namespace dw {

void GameServicesController::start() {
    if (auto* services = engine().services().gameServices) services->signIn();
}

void GameServicesController::ShowLeaderboard() {
    auto* services = engine().services().gameServices;
    if (!services) return;
    // Nothing here waits for the sign-in or checks its result: the leaderboards are asked for
    // straight after it.
    services->signIn();
    services->showLeaderboards();
}

void GameServicesController::reflect(engine::Reflection& r) {
    r.operation("ShowLeaderboard", [this] { ShowLeaderboard(); });
}

void ReviewInApp::onEnable() {
    auto* review = engine().services().storeReview;
    if (review && review->canRequestReview()) review->requestReview();
}

}  // namespace dw

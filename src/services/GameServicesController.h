#pragma once
// Signs the player in to the game services when the scene starts and opens their
// leaderboards from its button (signing in again first). The game submits no scores.
#include "platform/engine/Component.h"

namespace dw {

class GameServicesController : public engine::Component {
    DW_COMPONENT(GameServicesController)
public:
    void ShowLeaderboard();
    void start() override;
    void reflect(engine::Reflection& r) override;
};

/// Asks for the store's rating prompt whenever its object becomes active, when the
/// platform allows a request at that moment.
class ReviewInApp : public engine::Component {
    DW_COMPONENT(ReviewInApp)
public:
    void onEnable() override;
};

}  // namespace dw

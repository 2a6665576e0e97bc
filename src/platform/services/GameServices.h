#pragma once
// The platform's game services and its in-store rating prompt, as the game reaches them.
#include <functional>

namespace dw::services {

class GameServices {
public:
    virtual ~GameServices() = default;
    /// Asks to sign the player in; `done` (optional) hears whether it worked.
    virtual void signIn(std::function<void(bool signedIn)> done = {}) = 0;
    virtual bool signedIn() const = 0;
    /// Opens the leaderboards screen (nothing while the player is not signed in).
    virtual void showLeaderboards() = 0;
};

class StoreReview {
public:
    virtual ~StoreReview() = default;
    /// Whether the platform allows a rating request now.
    virtual bool canRequestReview() = 0;
    /// Shows the rating prompt; the service keeps the answer.
    virtual void requestReview() = 0;
};

}  // namespace dw::services

#pragma once
// Game services and the rating prompt on the desktop. Signing in is to a local player
// profile, and the leaderboards screen (template kLeaderboardsScreen) shows the records the
// game keeps in its save. The rating prompt (template kRatingPrompt) may be asked for at
// most once in 90 days and never in the first three runs; the answer and the day of the
// last request are kept in the save under the service's own keys.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/services/GameServices.h"

namespace dw::engine {
class Engine;
class Object;
}  // namespace dw::engine
namespace dw::store {
class GuardedPrefs;
}

namespace dw::services {

inline constexpr std::string_view kLeaderboardsScreen = "LeaderboardsScreen";
inline constexpr std::string_view kRatingPrompt = "RatingPrompt";

/// Opens a template in the engine's current scene; null when there is none.
engine::Object* openInCurrentScene(engine::Engine* engine, std::string_view templateName);

class DesktopGameServices final : public GameServices {
public:
    void attach(engine::Engine& engine) { engine_ = &engine; }
    void signIn(std::function<void(bool)> done) override;
    bool signedIn() const override { return signedIn_; }
    void showLeaderboards() override;

private:
    engine::Engine* engine_ = nullptr;
    bool signedIn_ = false;
};

class DesktopStoreReview final : public StoreReview {
public:
    static constexpr std::int32_t kDaysBetweenRequests = 90;
    static constexpr std::int32_t kRunsBeforeFirstRequest = 3;
    using Clock = std::function<std::int64_t()>;  ///< seconds since 1970

    /// Counts this run as one of the player's runs.
    DesktopStoreReview(store::GuardedPrefs& save, Clock clock);
    void attach(engine::Engine& engine) { engine_ = &engine; }
    bool canRequestReview() override;
    void requestReview() override;

    /// The prompt's answer: a rating of 1 to 5 stars, or 0 for "not now".
    void answer(std::int32_t stars);

private:
    std::int32_t today() const;

    store::GuardedPrefs& save_;
    Clock clock_;
    engine::Engine* engine_ = nullptr;
};

}  // namespace dw::services

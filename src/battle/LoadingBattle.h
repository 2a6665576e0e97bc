#pragma once
// The loading panels of the battle hub. Whenever its panel becomes active, a countdown
// shows 10 and then one number less every second of real time (whatever the game's time
// scale), down to `sec`, drawn from 3 to 8; the moment `sec` is shown it sets the time
// scale to 1 and starts loading its fight scene in the background.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Text;
}

class SceneCountdown : public engine::Component {
public:
    static constexpr std::int32_t kStart = 10;
    static constexpr std::int32_t kLowestSec = 3;
    static constexpr std::int32_t kHighestSec = 8;

    std::int32_t timer = kStart;    ///< the number shown
    std::int32_t sec = kLowestSec;  ///< the number at which the scene load starts
    engine::Text* timerText = nullptr;

    void onEnable() override;
    void reflect(engine::Reflection& r) override;

protected:
    explicit SceneCountdown(std::string sceneName) : sceneName_(std::move(sceneName)) {}

private:
    engine::Sequence Timer();
    std::string sceneName_;
};

/// Counts down into the battle.
class LoadingBattle : public SceneCountdown {
    DW_COMPONENT(LoadingBattle)
public:
    LoadingBattle() : SceneCountdown("Battle") {}
};

/// Counts down into the raid.
class LoadingTimer : public SceneCountdown {
    DW_COMPONENT(LoadingTimer)
public:
    LoadingTimer() : SceneCountdown("Raid") {}
};

}  // namespace dw

#pragma once
// Stars of the mission cycle and the daily reset. Every claimed mission earns a star; three
// stars open the first star chest (epic), six the second (magic), each once per cycle. The
// cycle runs `coolDown` seconds of the time server's clock from its start; a countdown shows
// what is left ("No Internet" in red while there is no server time), and when it runs out
// the daily reset starts the next cycle: mission experience + 1, missions, stars, star
// chests and progress counters back to the start, the energy videos' limit cleared, the free
// treats' allowances renewed. A
// stored start more than a cycle ahead of the server time starts a new cycle too.
#include <cstdint>
#include <string>

#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/web/TimeText.h"

namespace dw {

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine
class MissionManager;

class MissionStars : public engine::Component {
    DW_COMPONENT(MissionStars)
public:
    static constexpr std::int32_t kFirstRewardStars = 3;
    static constexpr std::int32_t kSecondRewardStars = 6;
    /// The chest numbers the two star chests grant.
    static constexpr int kFirstRewardChest = 3, kSecondRewardChest = 4;
    static constexpr std::int32_t kResetCountDown = 86400;
    static constexpr double kTickSeconds = 1;   ///< real time between two looks at the server time
    static constexpr double kTimerDelay = 0.1;  ///< real time from that look to the tick
    static constexpr engine::Color kNoInternetColor{230, 60, 60, 255};
    static constexpr engine::Color kTimerColor{255, 255, 255, 255};

    store::GuardedBool rewardOpen1{false};
    store::GuardedBool rewardOpen2{false};
    std::string startTime;  ///< server time at which the cycle began
    std::string realTime;   ///< the latest server time, copied from IncomeOffline
    std::string format{web::kTimeLayout};
    std::int32_t coolDown = 86400;  ///< seconds of server time in a cycle (the mission_cycle setting)
    std::int64_t dt = 0;            ///< seconds from startTime to realTime
    std::int32_t tsInt = 0;         ///< seconds of the cycle gone, within 0 to coolDown
    std::int32_t countDown = 0;     ///< seconds of the cycle left
    std::string timer;              ///< the countdown text last shown
    engine::Text* timerText = nullptr;
    engine::Slider* sliderReward = nullptr;  ///< 0 to 6 stars
    engine::Button* reward1 = nullptr;
    engine::Button* reward2 = nullptr;

    void AddStar();
    void RefreshStars();
    void AllStars();
    void OpenReward1();
    void OpenReward2();
    void CloseAllReward();
    /// One tick of the countdown: the time left, and the daily reset when none is.
    void Timer();
    void RealTime();
    /// Starts the cycle at the server time now.
    void StartTime();

    /// "h:m:s" of a number of seconds: hours of the day, minutes and seconds, no leading zeros.
    static std::string countdownText(std::int32_t seconds);

    void awake() override;
    void start() override;
    void onEnable() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence TickLoop();
    void dailyReset();
    void showNoInternet();
    MissionManager* missions() const;
};

}  // namespace dw

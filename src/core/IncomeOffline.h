#pragma once
// Gold earned while away from the main scene, measured on the time server's clock. From
// the moment the object is made it asks the server for the time once a second (real
// time); when the main scene starts, and whenever the application gains focus, it checks
// the time away against the exit time stored when the scene was last left, and offers one
// gold a second (600 seconds at least, 500000 at most) in the income pop-up, which stops
// the game. The claims are ResourcesController's.
#include <cstdint>
#include <string>

#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "platform/web/TimeText.h"

namespace dw {

namespace engine {
class Text;
}

class IncomeOffline : public engine::Component {
    DW_COMPONENT(IncomeOffline)
public:
    static constexpr std::int32_t kLeastIncome = 600;    ///< gold (seconds away) worth a pop-up
    static constexpr std::int32_t kMostIncome = 500000;  ///< gold at most, about 5.8 days away
    static constexpr double kPollSeconds = 1;            ///< real time between two server answers
    static constexpr double kCheckSeconds = 3;           ///< game time between two income checks
    static constexpr const char* kTimePath = "/scr/servertime.php";

    std::string format{web::kTimeLayout};
    std::string exitTime;  ///< the server time when the main scene was last left
    std::int64_t dt = 0;   ///< seconds from the exit time to the server time, last computed
    engine::Object* popUpIncome = nullptr;
    engine::Text* offlineIncomeText = nullptr;

    /// Starts the endless polling of the server time.
    void RealTime();
    /// Starts one income check.
    void OfflineIncome();
    /// `income` from the server time and the exit time; false (nothing changed) when either
    /// is missing or not a time.
    bool DeltaTime();

    /// True while the income pop-up offers `income`: a claim pays only then. Whoever hides
    /// the pop-up (the video's claim) ends the offer too.
    bool incomeOffered() const;
    /// Ends the offer: hides the pop-up. The claims call it after paying.
    void closeOffer();

    void awake() override;
    void start() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence PollLoop();
    engine::Sequence IncomeCheck();
    /// The server's answer, when it is a time.
    static std::optional<std::string> timeIn(const std::string& body);
    void storeExitTime();

    bool answeredThisStay_ = false;  ///< a good server time came since this object was made
    bool offered_ = false;
};

}  // namespace dw

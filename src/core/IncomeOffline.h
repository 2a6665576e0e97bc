#pragma once
// Gold earned while away from the main scene, measured on the time server's clock. From
// the moment the object is made it asks the server for the time once a second (real
// time); when the main scene starts, and whenever the application gains focus, it checks
// the time away against the exit time stored when the scene was last left, and offers one
// gold a second (600 seconds at least, 500000 at most) in the income pop-up, which stops
// the game. The claims are ResourcesController's.
//
// One stay away is offered once: from the start of a check until its offer is paid (or it
// found too little to offer) the stored exit time is kept, so leaving again in between
// loses nothing, and no second check runs beside it. While the server does not answer, the
// game's own clock carries its last good time on, so time played meanwhile is not away; a
// stay the server never answered moves the stored exit time on by the time it was played,
// and a check measures the time away to the moment the stay began, not to a late answer.
// An answer is believed once a second one agrees with it, so one absurd answer is never
// taken, let alone written.
#include <cstdint>
#include <optional>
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
    static constexpr double kConfirmPollSeconds = 0.1;   ///< real time before the answer that confirms a first
    static constexpr double kCheckSeconds = 3;           ///< game time between two income checks
    static constexpr const char* kTimePath = "/scr/servertime.php";
    /// An answer later than the game's own estimate of the server time (this stay's last
    /// good answer carried on by the monotonic clock) by more than this is a wrong clock:
    /// no journey of the game's clock, a sleeping machine included, gets this far ahead
    /// while the income check still runs within its 500000 seconds.
    static constexpr std::int64_t kMostAheadSeconds = 30 * 86400;
    /// The first answer of a stay is believed when the next one tells the same time, give or
    /// take this, after the real time between them (each answer's own delay allowed for).
    static constexpr std::int64_t kAgreeingSeconds = 5;

    std::string format{web::kTimeLayout};
    std::string exitTime;  ///< the server time when the main scene was last left
    std::int64_t dt = 0;   ///< seconds from the exit time to the server time, last computed
    engine::Object* popUpIncome = nullptr;
    engine::Text* offlineIncomeText = nullptr;

    /// Starts the endless polling of the server time.
    void RealTime();
    /// Starts one income check.
    void OfflineIncome();
    /// `income` from the exit time to the server time this stay began at (the last answer
    /// before the stay has a check), false (nothing changed) when either
    /// is missing or not a time.
    bool DeltaTime();

    /// True while the income pop-up offers `income`: a claim pays only then. Whoever hides
    /// the pop-up (the video's claim) ends the offer too.
    bool incomeOffered() const;
    /// Ends the offer: hides the pop-up and stores the moment the paid time away ended as
    /// the exit time, so no later check offers it again. The claims call it after paying.
    void closeOffer();
    /// The server time now as the game knows it: the last good answer of this stay, carried
    /// on by the game's monotonic clock while the server does not answer; none before one.
    std::optional<std::int64_t> serverSecondsNow() const;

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
    /// False for an answer too far ahead of this stay's own estimate of the server time.
    bool plausible(std::int64_t seconds) const;
    /// The answer believed, if any: `answer` itself within a stay already answered,
    /// otherwise the one before it when the two agree.
    struct ServerAnswer {
        std::int64_t seconds;  ///< the time it tells, in seconds since 1970
        double askedAt;        ///< the engine's real time when it was asked for
        double answeredAt;     ///< and when it came
    };
    std::optional<ServerAnswer> confirmed(ServerAnswer answer);
    /// Takes `answer` (the latest text) as the server time; `believed` is the answer it was
    /// believed by, the first of an agreeing pair.
    void takeAnswer(const std::string& answer, ServerAnswer believed);
    /// The server time when this stay began, from its last good answer.
    std::string stayBeganAt() const;
    /// The stored exit time moved on by the whole seconds played this stay.
    std::string exitMovedOnByPlay() const;
    /// The check found nothing to offer, or its offer was paid: the time away up to
    /// `until` is done with, and leaving may store a new exit time.
    void settle(const std::string& until);
    void storeExitTime();

    bool answeredThisStay_ = false;            ///< a good server time came since this object was made
    std::int64_t lastGoodSeconds_ = 0;         ///< that time, in seconds since 1970
    double lastGoodRealtime_ = 0;              ///< the engine's real time when it came
    std::optional<ServerAnswer> candidate_;    ///< a first answer waiting for a second
    std::optional<ServerAnswer> checkAnswer_;  ///< the first believed answer since the check began
    double stayBeganRealtime_ = 0;             ///< the engine's real time when the stay's check began
    std::string exitAtStayBegan_;              ///< the exit time the stay's check measures from
    bool checking_ = false;                    ///< a check waits for its server answer
    bool offered_ = false;
    std::string offeredUntil_;  ///< the server time the offered time away ends at
};

}  // namespace dw

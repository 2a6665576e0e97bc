#include "core/IncomeOffline.h"

#include <algorithm>
#include <utility>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"
#include "platform/web/WebClient.h"

namespace dw {

void IncomeOffline::RealTime() { startSequence(PollLoop()); }

// One check at a time, none while an offer is open, and none without an exit time.
void IncomeOffline::OfflineIncome() {
    if (checking_ || offered_ || exitTime.empty()) return;
    checking_ = true;
    stayBeganRealtime_ = engine().realtime();
    exitAtStayBegan_ = exitTime;
    checkAnswer_.reset();
    startSequence(IncomeCheck());
}

std::optional<std::string> IncomeOffline::timeIn(const std::string& body) {
    // A server script may end its answer with a line break; nothing else is forgiven.
    auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    std::string text = body.substr(first, body.find_last_not_of(" \t\r\n") - first + 1);
    if (!web::parseTimeText(text)) return std::nullopt;
    return text;
}

// A failed request, an answer that is not a time and one that is not plausible keep the
// last good server time and raise errorRT; polling goes on either way.
engine::Sequence IncomeOffline::PollLoop() {
    for (;;) {
        web::WebClient* web = engine().web();
        const std::string& endpoint = engine().services().timeEndpoint;
        std::optional<std::string> answer;
        const double askedAt = engine().realtime();
        if (web && !endpoint.empty()) {
            auto request = web->get(endpoint + kTimePath);
            co_await engine::waitFor(request);
            if (!request->failed()) answer = timeIn(request->body());
        }
        const auto seconds = answer ? web::parseTimeText(*answer) : std::nullopt;
        bool waitsForASecond = false;
        if (seconds && plausible(*seconds)) {
            const auto believed = confirmed(ServerAnswer{*seconds, askedAt, engine().realtime()});
            waitsForASecond = !believed;
            if (believed) takeAnswer(*answer, *believed);
        } else {
            gameState(engine()).IncomeOffline.errorRT = true;
        }
        co_await engine::waitRealSeconds(waitsForASecond ? kConfirmPollSeconds : kPollSeconds);
    }
}

// A server clock set back is believed (it only makes the time away shorter).
bool IncomeOffline::plausible(std::int64_t seconds) const {
    auto now = serverSecondsNow();
    return !now || seconds <= *now + kMostAheadSeconds;
}

// The first answer of a stay has no good time to be measured against, so it waits for a
// second that agrees; one that disagrees takes its place as the answer waiting.
std::optional<IncomeOffline::ServerAnswer> IncomeOffline::confirmed(ServerAnswer answer) {
    if (answeredThisStay_) return answer;
    const auto waiting = std::exchange(candidate_, answer);
    if (!waiting) return std::nullopt;
    // Each answer tells a moment between its question and its arrival.
    const double between = static_cast<double>(answer.seconds - waiting->seconds);
    const double least = answer.askedAt - waiting->answeredAt - kAgreeingSeconds;
    const double most = answer.answeredAt - waiting->askedAt + kAgreeingSeconds;
    if (between < least || between > most) return std::nullopt;
    return waiting;
}

void IncomeOffline::takeAnswer(const std::string& answer, ServerAnswer believed) {
    gameState(engine()).IncomeOffline.realTime = answer;
    gameState(engine()).IncomeOffline.errorRT = false;
    answeredThisStay_ = true;
    lastGoodSeconds_ = web::parseTimeText(answer).value_or(believed.seconds);
    lastGoodRealtime_ = engine().realtime();
    if (checking_ && !checkAnswer_) checkAnswer_ = believed;
}

// The time from the stay's beginning to the question its first believed answer answers
// was played, not away: a silent server keeps it long.
std::string IncomeOffline::stayBeganAt() const {
    const double played = std::max(0.0, checkAnswer_->askedAt - stayBeganRealtime_);
    return web::formatTimeText(checkAnswer_->seconds - static_cast<std::int64_t>(played));
}

std::string IncomeOffline::exitMovedOnByPlay() const {
    const auto exit = web::parseTimeText(exitAtStayBegan_);
    if (!exit) return exitAtStayBegan_;
    return web::formatTimeText(*exit + static_cast<std::int64_t>(engine().realtime() - stayBeganRealtime_));
}

std::optional<std::int64_t> IncomeOffline::serverSecondsNow() const {
    if (!answeredThisStay_) return std::nullopt;
    return lastGoodSeconds_ + static_cast<std::int64_t>(engine().realtime() - lastGoodRealtime_);
}

bool IncomeOffline::DeltaTime() {
    if (!gameState(engine()).IncomeOffline.realTime || exitTime.empty()) return false;
    const std::string until = checkAnswer_ ? stayBeganAt() : *gameState(engine()).IncomeOffline.realTime;
    auto seconds = web::secondsBetween(exitTime, until);
    if (!seconds) return false;
    dt = *seconds;
    gameState(engine()).IncomeOffline.income = static_cast<std::int32_t>(std::clamp<std::int64_t>(dt, 0, kMostIncome));
    return true;
}

// The check waits for a server time of this stay: a time left over from before the scene
// was last left would make the time away look like nothing.
engine::Sequence IncomeOffline::IncomeCheck() {
    do co_await engine::waitSeconds(kCheckSeconds);
    while (gameState(engine()).IncomeOffline.errorRT || !checkAnswer_);
    checking_ = false;
    const std::string until = stayBeganAt();
    if (!DeltaTime() || gameState(engine()).IncomeOffline.income < kLeastIncome) {
        settle(until);
        co_return;
    }
    if (offlineIncomeText) offlineIncomeText->text = std::to_string(gameState(engine()).IncomeOffline.income);
    if (popUpIncome) popUpIncome->setActive(true);
    offered_ = true;
    offeredUntil_ = until;
    engine().setTimeScale(0);
}

bool IncomeOffline::incomeOffered() const { return offered_ && (!popUpIncome || popUpIncome->activeSelf()); }

// The paid time away ends where the offer measured it: stored at once, in the frame of the
// payment, so neither a later check nor a restart after a kill pays it again.
void IncomeOffline::closeOffer() {
    const bool paid = offered_;
    offered_ = false;
    if (popUpIncome) popUpIncome->setActive(false);
    if (!paid) return;
    settle(offeredUntil_);
    keys::ExitTime.write(engine().prefs(), exitTime);
}

void IncomeOffline::settle(const std::string& until) { exitTime = until; }

// Only a server time answered during this stay is an exit time. A stay the server never
// answered moves the stored exit time on by the time played, so the time away still counts
// from the last good one and counts only time away. Nor is it written while a check or its
// offer is under way: that time away is not paid yet.
void IncomeOffline::storeExitTime() {
    if (!answeredThisStay_ && checking_) {
        keys::ExitTime.write(engine().prefs(), exitMovedOnByPlay());
        return;
    }
    if (checking_ || offered_ || !answeredThisStay_) return;
    const auto& state = gameState(engine()).IncomeOffline;
    exitTime = state.errorRT || !state.realTime ? web::formatTimeText(*serverSecondsNow()) : *state.realTime;
    keys::ExitTime.write(engine().prefs(), exitTime);
}

void IncomeOffline::awake() { RealTime(); }

void IncomeOffline::start() {
    exitTime = keys::ExitTime.read(engine().prefs());
    OfflineIncome();
}

void IncomeOffline::onApplicationFocus(bool focused) {
    if (focused) OfflineIncome();
    else storeExitTime();
}

void IncomeOffline::onApplicationPause(bool paused) {
    if (paused) storeExitTime();
}

void IncomeOffline::onDestroy() { storeExitTime(); }

void IncomeOffline::reflect(engine::Reflection& r) {
    r.field("format", &format);
    r.field("exitTime", &exitTime);
    r.field("dt", &dt);
    r.field("popUpIncome", &popUpIncome);
    r.field("offlineIncomeText", &offlineIncomeText);
    r.field("incomeOffered", &offered_);
    r.field("checking", &checking_);
    r.operation("RealTime", [this] { RealTime(); });
    r.operation("OfflineIncome", [this] { OfflineIncome(); });
    r.operation("DeltaTime", [this] { DeltaTime(); });
}

}  // namespace dw

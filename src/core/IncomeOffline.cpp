#include "core/IncomeOffline.h"

#include <algorithm>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"
#include "platform/web/WebClient.h"

namespace dw {

void IncomeOffline::RealTime() { startSequence(PollLoop()); }

void IncomeOffline::OfflineIncome() { startSequence(IncomeCheck()); }

std::optional<std::string> IncomeOffline::timeIn(const std::string& body) {
    // A server script may end its answer with a line break; nothing else is forgiven.
    auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    std::string text = body.substr(first, body.find_last_not_of(" \t\r\n") - first + 1);
    if (!web::parseTimeText(text)) return std::nullopt;
    return text;
}

// A failed request, and an answer that is not a time, keep the last good server time and
// raise errorRT; polling goes on either way.
engine::Sequence IncomeOffline::PollLoop() {
    for (;;) {
        web::WebClient* web = engine().web();
        const std::string& endpoint = engine().services().timeEndpoint;
        std::optional<std::string> answer;
        if (web && !endpoint.empty()) {
            auto request = web->get(endpoint + kTimePath);
            co_await engine::waitFor(request);
            if (!request->failed()) answer = timeIn(request->body());
        }
        if (answer) {
            gameState(engine()).IncomeOffline.realTime = *answer;
            gameState(engine()).IncomeOffline.errorRT = false;
            answeredThisStay_ = true;
        } else {
            gameState(engine()).IncomeOffline.errorRT = true;
        }
        co_await engine::waitRealSeconds(kPollSeconds);
    }
}

bool IncomeOffline::DeltaTime() {
    if (!gameState(engine()).IncomeOffline.realTime || exitTime.empty()) return false;
    auto seconds = web::secondsBetween(exitTime, *gameState(engine()).IncomeOffline.realTime);
    if (!seconds) return false;
    dt = *seconds;
    gameState(engine()).IncomeOffline.income = static_cast<std::int32_t>(std::clamp<std::int64_t>(dt, 0, kMostIncome));
    return true;
}

// The check waits for a server time of this stay: a time left over from before the scene
// was last left would make the time away look like nothing.
engine::Sequence IncomeOffline::IncomeCheck() {
    do co_await engine::waitSeconds(kCheckSeconds);
    while (gameState(engine()).IncomeOffline.errorRT || !answeredThisStay_ || exitTime.empty());
    if (!DeltaTime() || gameState(engine()).IncomeOffline.income < kLeastIncome) co_return;
    if (offlineIncomeText) offlineIncomeText->text = std::to_string(gameState(engine()).IncomeOffline.income);
    if (popUpIncome) popUpIncome->setActive(true);
    offered_ = true;
    engine().setTimeScale(0);
}

bool IncomeOffline::incomeOffered() const { return offered_ && (!popUpIncome || popUpIncome->activeSelf()); }

void IncomeOffline::closeOffer() {
    offered_ = false;
    if (popUpIncome) popUpIncome->setActive(false);
}

// Only a server time answered during this stay is an exit time; without one the stored
// exit time stays as it was, so the time away still counts from the last good one.
void IncomeOffline::storeExitTime() {
    if (!answeredThisStay_ || !gameState(engine()).IncomeOffline.realTime) return;
    exitTime = *gameState(engine()).IncomeOffline.realTime;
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
    r.operation("RealTime", [this] { RealTime(); });
    r.operation("OfflineIncome", [this] { OfflineIncome(); });
    r.operation("DeltaTime", [this] { DeltaTime(); });
}

}  // namespace dw

/*
 * Signs in to a local profile at once and decides when the rating prompt may open. The review side
 * counts runs in its constructor, checks run count and last asked day, then records the new day
 * and waits for the panel's answer.
 */
#include "platform/services/DesktopGameServices.h"

#include "platform/engine/Engine.h"
#include "platform/services/ServiceKeys.h"
#include "platform/services/ServicePanel.h"

namespace dw::services {

engine::Object* openInCurrentScene(engine::Engine* engine, std::string_view templateName) {
    engine::Scene* scene = engine ? engine->currentScene() : nullptr;
    return scene ? scene->instantiate(templateName) : nullptr;
}

void DesktopGameServices::signIn(std::function<void(bool)> done) {
    signedIn_ = true;  // the local profile is always there
    if (done) done(true);
}

void DesktopGameServices::showLeaderboards() {
    if (signedIn_) openInCurrentScene(engine_, kLeaderboardsScreen);
}

DesktopStoreReview::DesktopStoreReview(store::GuardedPrefs& save, Clock clock) : save_(save), clock_(std::move(clock)) {
    keys::reviewRuns.write(save_, keys::reviewRuns.read(save_) + 1);
}

std::int32_t DesktopStoreReview::today() const { return static_cast<std::int32_t>(clock_() / 86400); }

bool DesktopStoreReview::canRequestReview() {
    // The constructor has already counted this run: runs 1 to 3 are refused, run 4 is the first
    // allowed.
    if (keys::reviewRuns.read(save_) <= kRunsBeforeFirstRequest) return false;
    std::int32_t last = keys::reviewLastAskedDay.read(save_);
    // Zero means never asked; after asking on day 20000, day 20090 is the next allowed.
    return last == 0 || today() - last >= kDaysBetweenRequests;
}

void DesktopStoreReview::requestReview() {
    if (!canRequestReview()) return;
    engine::Object* prompt = openInCurrentScene(engine_, kRatingPrompt);
    auto* panel = prompt ? prompt->getComponent<ServicePanel>() : nullptr;
    if (!panel) return;
    // Reached only with a panel open, so a prompt that failed to open does not use up the 90 days.
    keys::reviewLastAskedDay.write(save_, today());
    panel->onAnswer = [this](std::int32_t stars) { answer(stars); };
}

void DesktopStoreReview::answer(std::int32_t stars) { keys::reviewAnswer.write(save_, stars); }

}  // namespace dw::services

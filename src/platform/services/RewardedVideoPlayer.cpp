/*
 * play() freezes the game and starts the count, update() advances it, and each ending goes through
 * finish(), which undoes the freeze and reports. The `playing_` flag keeps that to one report:
 * after the first finish(), later calls from the button or onDestroy() do nothing.
 */
#include "platform/services/RewardedVideoPlayer.h"

#include <cmath>

#include "platform/content/Localisation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw::services {

void RewardedVideoPlayer::play(VideoReport report) {
    report_ = std::move(report);
    playing_ = true;
    elapsed_ = 0;
    timeScaleFound_ = engine().timeScale();
    engine().setTimeScale(0);
    showCountdown();
}

double RewardedVideoPlayer::secondsLeft() const { return std::max(0.0, length - elapsed_); }

void RewardedVideoPlayer::update() {
    if (!playing_) return;
    // Unscaled time, because play() set the time scale to 0 and scaled time would stand still.
    elapsed_ += engine().unscaledDeltaTime();
    showCountdown();
    if (closesAtEnd && watchedToEnd()) finish(endsCompleted);
}

void RewardedVideoPlayer::showCountdown() {
    if (closeHint) closeHint->setActive(!watchedToEnd());
    if (!countdownText) return;
    // Rounded up: with 4.2 of 5 seconds gone it shows 1, and 0 is never shown because `doneText`
    // takes over.
    countdownText->text = watchedToEnd() ? doneText : content::withValue(countdownFormat, std::to_string(static_cast<long long>(std::ceil(secondsLeft()))));
}

void RewardedVideoPlayer::Close() { finish(watchedToEnd()); }

void RewardedVideoPlayer::finish(bool completed) {
    if (!playing_) return;
    // Cleared before destroy(), so the onDestroy() that follows cannot report a second time.
    playing_ = false;
    engine().setTimeScale(timeScaleFound_);
    if (!object().isDestroyed()) {
        object().setActive(false);
        scene().destroy(object());
    }
    VideoReport report = std::move(report_);
    report_ = nullptr;
    if (report) report(completed);
}

void RewardedVideoPlayer::onDestroy() { finish(false); }

void RewardedVideoPlayer::reflect(engine::Reflection& r) {
    r.field("countdownText", &countdownText);
    r.field("closeHint", &closeHint);
    r.field("playing", &playing_);
    r.operation("Close", [this] { Close(); });
}

}  // namespace dw::services

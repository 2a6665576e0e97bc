/*
 * Runs a loading panel's countdown and starts the scene load when the drawn number is reached.
 */
#include "battle/LoadingBattle.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

void SceneCountdown::onEnable() {
    timer = kStart;
    // The upper end of the range is exclusive, hence the + 1 to let 8 be drawn.
    sec = engine().random().range(kLowestSec, kHighestSec + 1);
    startSequence(Timer());
}

engine::Sequence SceneCountdown::Timer() {
    while (timer >= sec) {
        if (timerText) timerText->text = std::to_string(timer);
        co_await engine::waitRealSeconds(1);
        std::int32_t before = timer--;
        // With sec at 5, the step from 6 to 5 starts the load; the loop then runs once more to
        // show 5 and ends at 4.
        if (before == sec + 1) {
            engine().setTimeScale(1);
            engine().loadSceneAsync(sceneName_);
        }
    }
}

void SceneCountdown::reflect(engine::Reflection& r) {
    r.field("timer", &timer);
    r.field("sec", &sec);
    r.field("timerText", &timerText);
}

}  // namespace dw

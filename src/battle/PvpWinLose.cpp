/*
 * Ends the battle when the base carrying this component is taken out of play.
 */
#include "battle/PvpWinLose.h"

#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

namespace dw {

void PvpWinLose::awake() {
    if (!health) health = object().getComponent<character::Health>();
}

void PvpWinLose::onDisable() {
    if (!health || !health->leftPlayInGame()) return;
    // Both must be set: with either missing, the time scale is left alone too, so the game is not
    // stopped without its window.
    if (!winLoseWindow || !winLoseSound) return;
    winLoseSound->play();
    winLoseWindow->setActive(true);
    engine().setTimeScale(0);
}

void PvpWinLose::reflect(engine::Reflection& r) {
    r.field("winLoseWindow", &winLoseWindow);
    r.field("winLoseSound", &winLoseSound);
}

}  // namespace dw

/*
 * Turns the disabling of a base into the fight's result. Each base filters out disablings that are
 * not a loss in play, then consults its rival, whose recorded frame number tells a draw from a
 * fight already decided.
 */
#include "battle/PvpWinLose.h"

#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace dw {

void PvpWinLose::awake() {
    if (!health) health = object().getComponent<character::Health>();
}

void PvpWinLose::onDisable() {
    if (!health || !health->leftPlayInGame()) return;
    // A base lacking its window or sound records no result, which leaves the rival free to show
    // its own.
    if (!winLoseWindow || !winLoseSound) return;
    // In a draw the order of the two calls does not matter: if the player's base falls second it
    // withdraws the victory and shows defeat, and if it falls first the opponent's base returns
    // here.
    if (rival && rival->shown()) {
        const bool draw = rival->shownFrame_ == engine().frameCount();
        if (!draw || !playersBase) return;
        rival->withdraw();  // a draw is the player's defeat
    }
    show();
}

void PvpWinLose::show() {
    winLoseSound->play();
    winLoseWindow->setActive(true);
    shownFrame_ = engine().frameCount();
    engine().setTimeScale(0);
}

void PvpWinLose::withdraw() {
    if (winLoseWindow) winLoseWindow->setActive(false);
    if (winLoseSound) winLoseSound->withdraw();
    shownFrame_ = -1;
}

void PvpWinLose::reflect(engine::Reflection& r) {
    r.field("winLoseWindow", &winLoseWindow);
    r.field("winLoseSound", &winLoseSound);
    r.field("playersBase", &playersBase);
}

}  // namespace dw

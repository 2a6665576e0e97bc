#pragma once
// A player past the first run: the tutorial finished and the advert consent answered, so
// a new game runs from its first frame with nothing in front of the board.
#include "Game.h"
#include "board/Tutorial.h"
#include "core/SaveKeys.h"

namespace dw::test {

inline void makeReturningPlayer(app::Game& game) {
    keys::Tutorial.write(game.store(), Tutorial::kFinished);
    game.adverts().setConsent(true);
}

/// The same for a game driven by a console script, once the main scene runs.
inline constexpr const char* kReturningPlayerScript =
    "call GDPR.YesButtonPressed\ncall Tutorial.StartPlaying\ncall Tutorial.Step2end\ncall Tutorial.Step3end\n";

}  // namespace dw::test

#pragma once
// Granting a chest: the game runs again (time scale 1), the chest's number goes into
// LevelManager.chest (1 lucky, 2 silver, 3 epic, 4 magic) and the Chests scene opens it.
// The chest is kept in the save from this frame on, with none of its cards shown yet: a
// grant is written in the frame of its payment (or win), so a game quit or killed before
// the chest is fully open opens the rest of it at the next start (see LoadMainScene).
#include "core/GameState.h"
#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"

namespace dw {

inline void grantChest(engine::Engine& engine, std::int32_t chest) {
    engine.setTimeScale(1);
    gameState(engine).LevelManager.chest = chest;
    keys::pendingChest.write(engine.guardedPrefs(), chest);
    keys::pendingChestCardsShown.write(engine.guardedPrefs(), 0);
    engine.loadScene("Chests");
}

/// The chest granted and not yet fully opened (0: none), as kept in the save.
inline std::int32_t pendingChest(engine::Engine& engine) { return keys::pendingChest.read(engine.guardedPrefs()); }

/// The chest of the last grant is fully open: nothing is left to resume.
inline void closePendingChest(engine::Engine& engine) {
    keys::pendingChest.write(engine.guardedPrefs(), 0);
    keys::pendingChestCardsShown.write(engine.guardedPrefs(), 0);
}

}  // namespace dw

#pragma once
// Granting a chest: the game runs again (time scale 1), the chest's number goes into
// LevelManager.chest (1 lucky, 2 silver, 3 epic, 4 magic) and the Chests scene opens it.
#include "core/GameState.h"
#include "platform/engine/Engine.h"

namespace dw {

inline void grantChest(engine::Engine& engine, std::int32_t chest) {
    engine.setTimeScale(1);
    gameState(engine).LevelManager.chest = chest;
    engine.loadScene("Chests");
}

}  // namespace dw

#pragma once
// The chest scene: one chest opened, its cards revealed, the claim button back to the game.
// Its card templates are the chest content's (assets/chests.json, or the built-in copy).
#include "platform/engine/Engine.h"

namespace dw::scenes {

inline constexpr int kChestsIndex = 4;

/// Loads the chest content, registers one template per card and the "Chests" scene.
void registerChestsScene(engine::Engine& engine);

/// The picture of chest `number` (1 to 4), closed or open.
std::string chestPicture(int number, bool open = false);

}  // namespace dw::scenes

#pragma once
// The game's five scenes by name and build index, and the templates they instantiate.
#include "platform/engine/Engine.h"

namespace dw::scenes {

inline constexpr int kLoaderIndex = 0;

void registerGame(engine::Engine& engine);

}  // namespace dw::scenes

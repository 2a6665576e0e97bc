#pragma once
// Screens the platform services show over any scene: the leaderboards of the local player
// profile and the rating prompt.
#include "platform/engine/Engine.h"

namespace dw::scenes {

void registerServiceScreens(engine::Engine& engine);

}  // namespace dw::scenes

#pragma once
// The desktop's rewarded "videos": the sponsor screen (a full-window showcase of the game
// with a countdown and a close button) and the invisible instant video, registered as the
// templates the advertising service plays.
#include "platform/engine/Engine.h"

namespace dw::scenes {

void registerVideoTemplates(engine::Engine& engine);

}  // namespace dw::scenes

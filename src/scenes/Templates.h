#pragma once
// Templates the game instantiates by resource name.
#include "platform/engine/Engine.h"

namespace dw::scenes {

inline constexpr const char* kDieTemplate = "Die";
inline constexpr const char* kCarriedDieTemplate = "CarriedDie";

void registerBoardTemplates(engine::Engine& engine);

}  // namespace dw::scenes

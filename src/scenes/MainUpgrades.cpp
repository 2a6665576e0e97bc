#include "scenes/MainScene.h"

namespace dw::scenes {

void buildUpgradeScreens(engine::Scene&, MainSceneParts&) {}

}  // namespace dw::scenes

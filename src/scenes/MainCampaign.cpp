#include "scenes/MainScene.h"

namespace dw::scenes {

void buildCampaign(engine::Scene&, MainSceneParts&) {}

}  // namespace dw::scenes

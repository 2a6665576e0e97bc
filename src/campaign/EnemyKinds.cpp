#include "campaign/EnemyKinds.h"

#include "platform/character/Layers.h"
#include "platform/engine/Object.h"

namespace dw {

bool isEnemy(const engine::Object& object) { return object.tag() == character::kEnemyTag; }

}  // namespace dw

#pragma once
// What makes an object an enemy of the wall.
namespace dw {

namespace engine {
class Object;
}

/// True for an enemy or a boss of the waves (what the turrets shoot and the wall stops).
bool isEnemy(const engine::Object& object);

}  // namespace dw

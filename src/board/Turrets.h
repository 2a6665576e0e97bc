#pragma once
// Every die is a turret; what it is at each die level is authored in the "turret" level
// tables (assets/tables/turret.json), entry i for die level i.
#include <cstdint>

namespace dw {

namespace content {
class LevelTables;
}
namespace engine {
class Engine;
}

struct TurretStats {
    float range;              ///< world units
    float projectileSpeed;    ///< world units per second
    std::int32_t baseDamage;  ///< a projectile's damage before the tower's damage upgrade
};

/// What every die shoots like when the turret tables cannot be read (a broken asset,
/// reported when it is loaded): a level-0 die's turret, so the wall is still defended.
inline constexpr TurretStats kFallbackTurret{6.5f, 11.0f, 10};

/// The turret of `dieLevel`, held within 0 to the top die level.
TurretStats turretAt(const content::LevelTables& tables, int dieLevel);
/// The same from the engine's table library.
TurretStats turretAt(const engine::Engine& engine, int dieLevel);

}  // namespace dw

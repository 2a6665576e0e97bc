/*
 * Turns a die level into a turret's range, projectile speed and damage, read from the level
 * tables, or gives the fallback turret when they cannot be used.
 */
#include "board/Turrets.h"

#include <algorithm>

#include "core/DieLevels.h"
#include "core/TableAssets.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"

namespace dw {

namespace {
constexpr const char* kRange = "range";
constexpr const char* kProjectileSpeed = "projectileSpeed";
constexpr const char* kDamage = "damage";
}  // namespace

TurretStats turretAt(const content::LevelTables& tables, int dieLevel) {
    // One missing table gives the whole fallback, so its values are never mixed with authored
    // ones.
    if (!tables.has(kRange) || !tables.has(kProjectileSpeed) || !tables.has(kDamage)) return kFallbackTurret;
    // Level 0 reads entry 1 and level 3 reads entry 4; a level of -2 counts as 0.
    const int entry = std::clamp(dieLevel, 0, kTopDieLevel) + 1;  // the tables count from 1
    return {static_cast<float>(tables.value(kRange, entry)), static_cast<float>(tables.value(kProjectileSpeed, entry)),
            tables.valueInt(kDamage, entry)};
}

TurretStats turretAt(const engine::Engine& engine, int dieLevel) {
    content::TableLibrary* library = engine.services().tables;
    if (!library) return kFallbackTurret;
    return turretAt(library->tables(content::turretTables, content::requirementsOf(content::turretTables)), dieLevel);
}

}  // namespace dw

#pragma once
// The enemies the waves send, authored in assets/enemy_kinds.json by the name of their
// template ("Enemy", "Boss"):
//
//     { "Enemy": { "picture": "enemy", "tables": "enemy", "scale": 1.0, "speed": 0.02,
//                  "removalDelay": 0.5, "boss": false }, ... }
//
// A kind may give way to a player it keeps beating: "giveWayPerDefeat" is the share of its
// health it comes with less for each defeat in a row at its level, "mostGiveWay" the most
// it gives (both 0 when left out).
//
// and what makes an object one of them.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "platform/content/LoadProblem.h"

namespace dw {

namespace content {
class TableLibrary;
}
namespace engine {
class Object;
}

struct EnemyKind {
    std::string picture;
    std::string tables;          ///< the level-table asset of its "health" and "gold" by difficulty
    float scale = 1;             ///< 1 is the size of one board cell
    float speed = 0;             ///< world units per physics step
    float removalDelay = 0;      ///< seconds of game time from death to removal
    bool boss = false;           ///< counted as a boss when destroyed
    float giveWayPerDefeat = 0;  ///< share of its health it comes with less per defeat in a row
    float mostGiveWay = 0;       ///< the largest such share
};

struct EnemyKinds {
    EnemyKind enemy;  ///< "Enemy"
    EnemyKind boss;   ///< "Boss"

    /// Reads the asset; a missing file, a missing or unknown kind or setting, or a value
    /// out of range is a problem that names the file and the setting.
    static std::variant<EnemyKinds, content::LoadProblem> load(const std::filesystem::path& file);
    /// The kinds the game falls back on when the asset cannot be used.
    static EnemyKinds builtIn();
    /// <assets>/enemy_kinds.json of the library's assets; a problem is reported to the
    /// library (standard error without one) and gives the built-in kinds.
    static EnemyKinds loadFor(content::TableLibrary* library);
};

/// True for an enemy or a boss of the waves (what the turrets shoot and the wall stops).
bool isEnemy(const engine::Object& object);

}  // namespace dw

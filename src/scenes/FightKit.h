#pragma once
// What both fight scenes show: the arena, the opponent's flag and name, the battle energy and the
// four unit buttons with their prices, and the two result windows with their claims.
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Widgets.h"
#include "scenes/BattleData.h"
#include "scenes/BattleTemplates.h"
#include "scenes/SceneKit.h"

namespace dw {
class UnitButtons;
}
namespace dw::character {
class UnitSpawner;
}

namespace dw::scenes {

// World layout of both arenas (the camera shows x -4.5..4.5 and y -8..8).
inline constexpr float kPlayerSpawnY = -4.2f;
inline constexpr float kOpponentSpawnY = 4.4f;

/// The camera, the pool the units are taken from, and the arena's ground `picture` under
/// everything: what both fights begin with.
void buildArena(Scene& scene, std::string picture);

/// One unit spawner per army type, at height `y`, for `side`; put into `spawners` (types 1 to 4).
void placeSpawners(Scene& scene, const std::array<character::UnitSpawner**, 4>& spawners, FightSide side, float y,
                   const std::string& prefix);

/// The top bar: the opponent's flag and name, drawn by its AiFlag.
void buildOpponentBar(Scene& scene, const BattleData& data);

/// The battle energy's label and the four unit buttons bound to `buttons`' operations;
/// returns the energy label.
engine::Text& buildUnitBar(Scene& scene, UnitButtons& buttons, const std::array<std::int32_t, 4>& costs);

struct ResultWindows {
    Object* victory = nullptr;
    Object* defeat = nullptr;
    engine::AudioSource* winSound = nullptr;
    engine::AudioSource* loseSound = nullptr;
};
/// The victory and defeat windows (hidden), their claims bound to the scene's AdsRaid.
ResultWindows buildResultWindows(Scene& scene);

}  // namespace dw::scenes

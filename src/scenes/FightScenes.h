#pragma once
// The two fight scenes: `Battle` (the player's army against the computer's, base against
// base) and `Raid` (the player's army against a base of dice), with their templates.
#include "platform/engine/Engine.h"
#include "scenes/BattleData.h"

namespace dw::scenes {

inline constexpr int kBattleIndex = 2;
inline constexpr int kRaidIndex = 3;

void buildBattle(engine::Scene& scene, const BattleData& data);
void buildRaid(engine::Scene& scene, const BattleData& data);

/// Registers "Battle" and "Raid" and their templates, on the shipped battle data.
void registerFightScenes(engine::Engine& engine);

}  // namespace dw::scenes

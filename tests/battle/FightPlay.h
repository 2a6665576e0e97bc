#pragma once
// Helpers for the fight tests: entering a fight scene straight from the main scene (as the
// hub's countdown does), and raids on a base laid out by the test.
#include <string>

#include "platform/engine/Engine.h"
#include "scenes/BattleData.h"
#include "scenes/FightScenes.h"
#include "support/Harness.h"

namespace dw::test {

/// Loads `scene` and runs into it, its starts done.
inline void enterScene(Harness& h, const std::string& scene) {
    h.engine().loadScene(scene);
    if (!h.game().runUntilScene(scene)) throw std::runtime_error("the scene " + scene + " never loaded");
    h.frames(1);
}

/// A raid whose base has `slots` slots, from the shipped data otherwise.
inline void enterRaidWithSlots(Harness& h, std::vector<engine::Vec2> slots) {
    scenes::BattleData data = scenes::battleData();
    data.raidSlots = std::move(slots);
    h.engine().registerScene("TestRaid", 90, [data](engine::Scene& s) { scenes::buildRaid(s, data); });
    enterScene(h, "TestRaid");
}

}  // namespace dw::test

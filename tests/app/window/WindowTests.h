#pragma once
// What the tests of the desktop window share: the game program they start, the screen its
// virtual display has, how long a run may take before it counts as hung, and where the
// screenshots are kept for whoever looks into a failure.
#include <filesystem>
#include <string>

#include "platform/engine/Math.h"
#include "support/ChildProcess.h"

namespace dw::test {

inline constexpr ChildProcess::Seconds kPatience{60};  ///< a guard against a hung program, not a speed goal
inline constexpr int kScreenWidth = 720, kScreenHeight = 1280;
inline constexpr float kDistinct = 60;  ///< mean colours further apart than this are different pictures

/// The game program: $DICEWALL_BINARY, or `dicewall` in the build folder above the test's own.
std::filesystem::path gameBinary();
/// Copies a screenshot to `screenshot-artifacts` beside the game program, under `name`.
void keep(const std::filesystem::path& shot, const std::string& name);

inline engine::Vec2 centreOf(engine::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace dw::test

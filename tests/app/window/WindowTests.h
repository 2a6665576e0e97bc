#pragma once
// What the tests of the desktop window share: the game program they start, the screen its
// virtual display has, how long a run may take before it counts as hung, and where the
// screenshots are kept for whoever looks into a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "VirtualDisplay.h"
#include "platform/engine/Math.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace dw::test {

inline constexpr ChildProcess::Seconds kPatience{60};  ///< a guard against a hung program, not a speed goal
inline constexpr int kScreenWidth = 720, kScreenHeight = 1280;
inline constexpr float kDistinct = 60;  ///< mean colours further apart than this are different pictures

/// The game program: $DICEWALL_BINARY, or `dicewall` in the build folder above the test's own.
std::filesystem::path gameBinary();
/// Copies a screenshot to `screenshot-artifacts` beside the game program, under `name`.
void keep(const std::filesystem::path& shot, const std::string& name);

inline engine::Vec2 centreOf(engine::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

/// A test that plays the game in its window on an X server of its own, pressing keys and the
/// pointer with xdotool, with a home folder of its own.
class OnVirtualDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(findProgram("xdotool").empty()) << "xdotool is missing: scripts/setup.sh installs it";
        display_ = std::make_unique<VirtualDisplay>(kScreenWidth, kScreenHeight);
        ASSERT_TRUE(display_->ready()) << "Xvfb did not start";
    }
    std::map<std::string, std::string> environment() const { return display_->gameEnvironment(home_.path()); }

    std::unique_ptr<VirtualDisplay> display_;
    TempDir home_;
};

}  // namespace dw::test

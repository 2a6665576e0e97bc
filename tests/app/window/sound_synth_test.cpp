// The synthesized sounds: each clip is short, audible, starts and ends without a click, and
// sounds like itself and unlike every other clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "window/SoundSynth.h"

namespace dw::app {
namespace {

constexpr int kRate = 44100;
// The board's and the level's own sounds, and names that later scenes may play.
const std::vector<std::string> kClips = {"merge", "createItem", "noResources", "noPlaces", "win", "lose",
                                         "shoot", "enemyDie", "click", "chestOpen", "cardReveal", "coin"};

int peakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

class ClipSound : public ::testing::TestWithParam<std::string> {};

TEST_P(ClipSound, IsShortAudibleAndFreeOfClicksAtItsEnds) {
    std::vector<std::int16_t> samples = synthesize(toneFor(GetParam()), kRate);
    double seconds = static_cast<double>(samples.size()) / kRate;
    EXPECT_GE(seconds, 0.04);
    EXPECT_LE(seconds, 1.2);
    EXPECT_GT(peakOf(samples), 4000) << "too quiet to hear";
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(std::abs(samples.front()), 1500) << "starts with a click";
    EXPECT_LT(std::abs(samples.back()), 1500) << "ends with a click";
}

TEST_P(ClipSound, IsTheSameEveryTime) {
    EXPECT_EQ(synthesize(toneFor(GetParam()), kRate), synthesize(toneFor(GetParam()), kRate));
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipSound, ::testing::ValuesIn(kClips),
                         [](const auto& param) { return param.param; });

TEST(ClipSounds, NoTwoClipsSoundAlike) {
    for (size_t a = 0; a < kClips.size(); ++a)
        for (size_t b = a + 1; b < kClips.size(); ++b)
            EXPECT_NE(synthesize(toneFor(kClips[a]), kRate), synthesize(toneFor(kClips[b]), kRate))
                << kClips[a] << " and " << kClips[b];
}

}  // namespace
}  // namespace dw::app

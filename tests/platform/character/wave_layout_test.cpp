// Reading the wave layout: good files, and every kind of bad one named by where it is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "platform/character/WaveLayout.h"
#include "platform/content/Assets.h"

namespace dw::character::test {
namespace {

// The file name is only a label for problems, nothing is read from disk; the tests of broken
// layouts look for it in the message.
std::variant<WaveLayout, content::LoadProblem> parse(const std::string& text) { return WaveLayout::parse(text, "waves.json"); }

TEST(WaveLayoutFile, ReadsLevelsWavesAndSettings) {
    // The "comment" key is accepted and ignored, unlike other unknown keys, which are rejected.
    auto read = parse(R"({"levelStartDelay": 0.5, "waveGap": 4, "comment": "two levels",
        "levels": [{"waves": [{"enemies": 3, "spacing": 1.25}]},
                   {"waves": [{"enemies": 2}, {"enemies": 1, "spacing": 0, "boss": true}]}]})");
    // The streamed part runs only when the assertion fails. On success the variant holds no
    // problem, and `std::get` would throw.
    ASSERT_TRUE(std::holds_alternative<WaveLayout>(read)) << content::describe(std::get<content::LoadProblem>(read));
    const auto& layout = std::get<WaveLayout>(read);
    EXPECT_EQ(layout.levelStartDelay, 0.5);
    EXPECT_EQ(layout.waveGap, 4);
    ASSERT_EQ(layout.levels.size(), 2u);
    EXPECT_EQ(layout.levels[0].waves[0], (WavePlan{3, 1.25, false}));
    EXPECT_EQ(layout.levels[1].waves[0].spacing, WavePlan{}.spacing);  // left out: the default
    EXPECT_TRUE(layout.levels[1].waves[1].boss);
}

TEST(WaveLayoutFile, LevelsRepeatInACycle) {
    WaveLayout layout = WaveLayout::builtIn();
    const int cycle = static_cast<int>(layout.levels.size());
    // Addresses are compared, so a repeated level has to be the very same plan and not an equal
    // copy. Levels count from 1, and level 0 is read as level 1.
    EXPECT_EQ(&layout.level(1), &layout.level(1 + cycle));
    EXPECT_EQ(&layout.level(3), &layout.level(3 + 7 * cycle));
    EXPECT_EQ(&layout.level(0), &layout.level(1));
}

/// What a level throws at the board besides its bosses: waves, enemies in each, and how close.
struct Pressure {
    size_t waves = 0;
    // Starts at the upper limit, as the spacing starts at 0, so that the first wave counted sets
    // both. A level with nothing but boss waves keeps these starting values.
    int fewestEnemies = WaveLayout::kMostEnemies;
    double widestSpacing = 0;
};
// Measures a level by its weakest points, so one thin wave cannot hide behind strong ones. Waves
// of 3 enemies at 1.25 and 5 at 0.5 give two waves, fewest 3, widest 1.25.
Pressure pressureOf(const LevelPlan& plan) {
    Pressure p;
    for (const WavePlan& wave : plan.waves) {
        if (wave.boss) continue;
        ++p.waves;
        p.fewestEnemies = std::min(p.fewestEnemies, wave.enemies);
        p.widestSpacing = std::max(p.widestSpacing, wave.spacing);
    }
    return p;
}

// A level never throws less at the board than the last level of its kind (a boss level or
// one between bosses): no fewer waves, none smaller, none sparser.
TEST(ShippedWaveLayout, EveryLevelsWavesGrowInNumberOrDensityWithTheLevel) {
    auto read = WaveLayout::load(content::assetsDir() / "waves.json");
    ASSERT_TRUE(std::holds_alternative<WaveLayout>(read)) << content::describe(std::get<content::LoadProblem>(read));
    const WaveLayout& layout = std::get<WaveLayout>(read);
    // Indexed by `bossLevel`: 0 for levels without a boss, 1 for those with one. Each kind is
    // compared only with its own last level.
    std::optional<Pressure> last[2];
    bool grew[2] = {false, false};
    for (int level = 1; level <= static_cast<int>(layout.levels.size()); ++level) {
        const LevelPlan& plan = layout.level(level);
        const bool bossLevel = std::any_of(plan.waves.begin(), plan.waves.end(), [](const WavePlan& w) { return w.boss; });
        const Pressure now = pressureOf(plan);
        // Empty for the first level of each kind, which has nothing to be compared with and only
        // sets the mark.
        if (auto& before = last[bossLevel]) {
            EXPECT_GE(now.waves, before->waves) << "level " << level;
            EXPECT_GE(now.fewestEnemies, before->fewestEnemies) << "level " << level;
            EXPECT_LE(now.widestSpacing, before->widestSpacing) << "level " << level;
            // The checks above also pass when nothing changes, so strict growth is noted apart.
            // The layout therefore needs at least two levels of each kind, with a real step up
            // between some of them.
            grew[bossLevel] = grew[bossLevel] || now.waves > before->waves || now.fewestEnemies > before->fewestEnemies ||
                              now.widestSpacing < before->widestSpacing;
        }
        last[bossLevel] = now;
    }
    EXPECT_TRUE(grew[0] && grew[1]) << "the levels of each kind grow somewhere";
}

TEST(WaveLayoutFile, TheBuiltInLayoutBringsABossAtTheEndOfEveryFifthLevel) {
    WaveLayout layout = WaveLayout::builtIn();
    for (int level = 1; level <= 20; ++level) {
        const LevelPlan& plan = layout.level(level);
        ASSERT_FALSE(plan.waves.empty());
        bool bossLast = plan.waves.back().boss;
        EXPECT_EQ(bossLast, level % 5 == 0) << "level " << level;
        // Written as `w + 1 < size` because `size() - 1` is unsigned and would wrap round on an
        // empty list. A level of one wave skips the loop.
        for (size_t w = 0; w + 1 < plan.waves.size(); ++w) EXPECT_FALSE(plan.waves[w].boss) << "level " << level;
    }
}

struct BadLayout {
    const char* text;
    const char* where;  // what the problem names
};

class BrokenWaveLayout : public ::testing::TestWithParam<BadLayout> {};

// Being rejected is not enough: the message has to name both the file and the place, so that
// whoever edits the layout can find the mistake.
TEST_P(BrokenWaveLayout, IsRejectedNamingTheFault) {
    auto read = parse(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<content::LoadProblem>(read)) << GetParam().text;
    std::string message = content::describe(std::get<content::LoadProblem>(read));
    EXPECT_NE(message.find("waves.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().where), std::string::npos) << message;
}

// Places are written as paths with indices from 0. A count of enemies that is left out, zero,
// fractional or too large is reported at the same path. Unknown keys are refused at the top, in a
// level and in a wave. 1e999 is too large for a double and counts as malformed, and a key given
// twice is an error instead of the last one winning.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenWaveLayout,
    ::testing::Values(BadLayout{R"({"levels": [)", "line 1"}, BadLayout{"[1, 2]", "must be an object"},
                      BadLayout{"{}", "levels"}, BadLayout{R"({"levels": []})", "levels"},
                      BadLayout{R"({"levels": [{"waves": []}]})", "levels[0].waves"},
                      BadLayout{R"({"levels": [{}]})", "levels[0].waves"},
                      BadLayout{R"({"levels": [{"waves": [{"spacing": 1}]}]})", "levels[0].waves[0].enemies"},
                      BadLayout{R"({"levels": [{"waves": [{"enemies": 0}]}]})", "levels[0].waves[0].enemies"},
                      BadLayout{R"({"levels": [{"waves": [{"enemies": 2.5}]}]})", "levels[0].waves[0].enemies"},
                      BadLayout{R"({"levels": [{"waves": [{"enemies": 100000}]}]})", "levels[0].waves[0].enemies"},
                      BadLayout{R"({"levels": [{"waves": [{"enemies": 1, "spacing": -1}]}]})", "levels[0].waves[0].spacing"},
                      BadLayout{R"({"levels": [{"waves": [{"enemies": 1, "boss": "yes"}]}]})", "levels[0].waves[0].boss"},
                      BadLayout{R"({"levels": [{"waves": [{"enemies": 1, "speed": 3}]}]})", "levels[0].waves[0].speed"},
                      BadLayout{R"({"levels": [{"waves": [{"enemies": 1}], "bonus": 1}]})", "levels[0].bonus"},
                      BadLayout{R"({"waveGap": "long", "levels": [{"waves": [{"enemies": 1}]}]})", "waveGap"},
                      BadLayout{R"({"levelStartDelay": 1e999, "levels": [{"waves": [{"enemies": 1}]}]})", "malformed"},
                      BadLayout{R"({"waveGap": 1, "waveGap": 2, "levels": [{"waves": [{"enemies": 1}]}]})", "given twice"},
                      BadLayout{R"({"speed": 2, "levels": [{"waves": [{"enemies": 1}]}]})", "speed"}));

}  // namespace
}  // namespace dw::character::test

#pragma once
// The wave layout of the campaign: which enemies come in which wave of which level. The
// layout lists a cycle of levels; level n plays entry (n − 1) mod count, so a cycle of
// five whose fifth level ends in a boss wave brings a boss every fifth level. Read from
// assets/waves.json:
//
//   { "levelStartDelay": 2, "waveGap": 3,
//     "levels": [ { "waves": [ { "enemies": 4, "spacing": 1.6 },
//                              { "enemies": 1, "spacing": 0, "boss": true } ] } ] }
//
// Times are seconds of game time. Everything wrong with a file is found when it is read.
#include <filesystem>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/content/LoadProblem.h"

namespace dw::character {

struct WavePlan {
    int enemies = 1;     ///< enemies of the wave, 1 to kMostEnemies
    double spacing = 1;  ///< seconds between two of them coming on
    bool boss = false;   ///< the wave's enemies are bosses; its end is a boss wave's end
    bool operator==(const WavePlan&) const = default;
};

struct LevelPlan {
    std::vector<WavePlan> waves;  ///< at least one
    bool operator==(const LevelPlan&) const = default;
};

struct WaveLayout {
    static constexpr int kMostEnemies = 500;
    static constexpr int kMostWaves = 50;
    static constexpr int kMostLevels = 1000;
    static constexpr double kLongestWait = 600;

    double levelStartDelay = 2;     ///< before the first enemy of a level
    double waveGap = 3;             ///< between the end of a wave and the next one
    std::vector<LevelPlan> levels;  ///< at least one

    /// The plan of level `number` (counted from 1; below 1 reads level 1).
    const LevelPlan& level(int number) const;

    /// The layout the game plays when its file cannot be used.
    static WaveLayout builtIn();
    static std::variant<WaveLayout, content::LoadProblem> parse(std::string_view json, const std::filesystem::path& source);
    static std::variant<WaveLayout, content::LoadProblem> load(const std::filesystem::path& file);

    bool operator==(const WaveLayout&) const = default;
};

}  // namespace dw::character

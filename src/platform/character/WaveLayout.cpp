/*
 * Turns JSON text into a checked WaveLayout and answers which plan a level number plays. parse and
 * load differ only in where the JSON comes from; both hand the result to fromDocument, which
 * passes on a read problem, refuses repeated top-level keys and then lets Reader descend from
 * layout through levels to waves. Each step returns an empty optional on success or the first
 * LoadProblem met, and that ends the whole read. Callers therefore get either a complete layout or
 * one problem, never a half-filled layout. builtIn bypasses these checks.
 */
#include "platform/character/WaveLayout.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/content/JsonDocument.h"

namespace dw::character {

namespace {
using content::LoadProblem;
using nlohmann::json;

// Carries the source path so that a problem can name it, while `where` grows on the way down into
// a path such as levels[2].waves[0].enemies.
class Reader {
public:
    explicit Reader(const std::filesystem::path& source) : source_(source) {}

    // Settings left out keep the defaults already in `out`, and a "comment" may hold any value.
    // nlohmann::json iterates an object in key order, so with several mistakes the one reported
    // first follows the sorted keys, not their order in the text.
    std::optional<LoadProblem> layout(const json& root, WaveLayout& out) const {
        if (!root.is_object()) return problem("", "the layout must be an object, not " + content::detail::shortJson(root));
        for (auto& [key, value] : root.items()) {
            std::optional<LoadProblem> p;
            if (key == "levelStartDelay") p = seconds(value, key, out.levelStartDelay);
            else if (key == "waveGap") p = seconds(value, key, out.waveGap);
            else if (key == "levels") p = levels(value, out.levels);
            else if (key != "comment") p = problem(key, "is not a setting of the wave layout");
            if (p) return p;
        }
        // Reached only when the "levels" key is absent, since an empty list is already refused in
        // levels().
        if (out.levels.empty()) return problem("levels", "is missing: the layout needs at least one level");
        return std::nullopt;
    }

private:
    LoadProblem problem(const std::string& where, const std::string& message) const {
        return content::detail::problemOf(source_, where, message);
    }

    // Both bounds are allowed, and `out` is written only once the value has passed.
    std::optional<LoadProblem> number(const json& value, const std::string& where, double low, double high, double& out) const {
        if (!value.is_number()) return problem(where, "must be a number, not " + content::detail::shortJson(value));
        double v = value.get<double>();
        // NaN compares false with both bounds, so the finite test has to stand on its own.
        if (!std::isfinite(v) || v < low || v > high)
            return problem(where, "must be between " + content::detail::shortJson(low) + " and " + content::detail::shortJson(high) +
                                      ", not " + content::detail::shortJson(value));
        out = v;
        return std::nullopt;
    }

    std::optional<LoadProblem> seconds(const json& value, const std::string& where, double& out) const {
        return number(value, where, 0, WaveLayout::kLongestWait, out);
    }

    std::optional<LoadProblem> levels(const json& value, std::vector<LevelPlan>& out) const {
        if (!value.is_array() || value.empty() || value.size() > WaveLayout::kMostLevels)
            return problem("levels", "must be a list of 1 to " + std::to_string(WaveLayout::kMostLevels) + " levels");
        for (size_t i = 0; i < value.size(); ++i) {
            // A fresh plan for each entry, so nothing carries over from the level before.
            LevelPlan plan;
            if (auto p = level(value[i], "levels[" + std::to_string(i) + "]", plan)) return p;
            out.push_back(std::move(plan));
        }
        return std::nullopt;
    }

    std::optional<LoadProblem> level(const json& value, const std::string& where, LevelPlan& out) const {
        if (!value.is_object()) return problem(where, "must be an object with its waves");
        for (auto& [key, member] : value.items())
            if (key != "waves") return problem(where + "." + key, "is not a setting of a level");
        auto waves = value.find("waves");
        if (waves == value.end() || !waves->is_array() || waves->empty() || waves->size() > WaveLayout::kMostWaves)
            return problem(where + ".waves", "must be a list of 1 to " + std::to_string(WaveLayout::kMostWaves) + " waves");
        for (size_t i = 0; i < waves->size(); ++i) {
            WavePlan plan;
            if (auto p = wave((*waves)[i], where + ".waves[" + std::to_string(i) + "]", plan)) return p;
            out.waves.push_back(plan);
        }
        return std::nullopt;
    }

    // `spacing` and `boss` may be left out and then keep WavePlan's defaults; `enemies` must be
    // given.
    std::optional<LoadProblem> wave(const json& value, const std::string& where, WavePlan& out) const {
        if (!value.is_object()) return problem(where, "must be an object");
        bool hasEnemies = false;
        for (auto& [key, member] : value.items()) {
            std::string at = where + "." + key;
            if (key == "enemies") {
                // The type test comes first because get would throw on a string; it also refuses
                // 4.0, which JSON reads as a floating-point number. The range is checked as long
                // long, before the value is narrowed to int.
                if (!member.is_number_integer() || member.get<long long>() < 1 || member.get<long long>() > WaveLayout::kMostEnemies)
                    return problem(at, "must be a whole number from 1 to " + std::to_string(WaveLayout::kMostEnemies) + ", not " +
                                           content::detail::shortJson(member));
                out.enemies = member.get<int>();
                hasEnemies = true;
            } else if (key == "spacing") {
                if (auto p = seconds(member, at, out.spacing)) return p;
            } else if (key == "boss") {
                if (!member.is_boolean()) return problem(at, "must be true or false, not " + content::detail::shortJson(member));
                out.boss = member.get<bool>();
            } else {
                return problem(at, "is not a setting of a wave");
            }
        }
        // Without this flag a forgotten count would pass unnoticed as the default of 1.
        if (!hasEnemies) return problem(where + ".enemies", "is missing");
        return std::nullopt;
    }

    std::filesystem::path source_;
};

std::variant<WaveLayout, LoadProblem> fromDocument(const std::variant<content::detail::JsonDocument, LoadProblem>& read,
                                                   const std::filesystem::path& source) {
    if (auto* p = std::get_if<LoadProblem>(&read)) return *p;
    const auto& document = std::get<content::detail::JsonDocument>(read);
    // The parsed object holds a key only once, so repeats can be seen only in the separately kept
    // list of keys.
    if (auto twice = content::detail::firstDuplicate(document.topLevelKeys))
        return content::detail::problemOf(source, *twice, "is given twice");
    WaveLayout layout;
    layout.levels.clear();
    if (auto p = Reader(source).layout(document.root, layout)) return *p;
    return layout;
}
}  // namespace

// The reference points into `levels`, so it lasts only while that list is unchanged; the fallback
// is static to outlive the call.
const LevelPlan& WaveLayout::level(int number) const {
    static const LevelPlan oneEnemy{{WavePlan{}}};
    if (levels.empty()) return oneEnemy;
    // With five levels, number 5 gives index 4 and number 7 gives (7 - 1) % 5 = 1, the second
    // entry. The size is cast to keep the arithmetic signed.
    int index = number < 1 ? 0 : (number - 1) % static_cast<int>(levels.size());
    return levels[static_cast<size_t>(index)];
}

WaveLayout WaveLayout::builtIn() {
    WaveLayout layout;
    auto waves = [](std::initializer_list<WavePlan> plans) { return LevelPlan{std::vector<WavePlan>(plans)}; };
    // Each wave reads enemies, spacing, boss: {4, 1.6, false} is four ordinary enemies 1.6 seconds
    // apart. Keep edits within the limits by hand, as Reader never sees these values.
    layout.levels = {
        waves({{4, 1.6, false}, {6, 1.3, false}}),
        waves({{5, 1.5, false}, {7, 1.2, false}}),
        waves({{6, 1.4, false}, {8, 1.1, false}}),
        waves({{6, 1.3, false}, {8, 1.0, false}, {10, 0.9, false}}),
        waves({{6, 1.2, false}, {8, 1.0, false}, {1, 0, true}}),
    };
    return layout;
}

std::variant<WaveLayout, LoadProblem> WaveLayout::parse(std::string_view json, const std::filesystem::path& source) {
    return fromDocument(content::detail::parseJson(json, source), source);
}

std::variant<WaveLayout, LoadProblem> WaveLayout::load(const std::filesystem::path& file) {
    return fromDocument(content::detail::readJson(file), file);
}

}  // namespace dw::character

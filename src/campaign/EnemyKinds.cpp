/*
 * Turns the enemy kinds file into two checked EnemyKind records, or into one problem that says
 * where reading stopped. EnemyKinds::load parses the file, refuses repeated kind names and hands
 * the tree to Reader, whose checks return nothing on success and a LoadProblem on the first
 * failure. loadFor wraps load for the game: it reports a problem and answers with the built-in
 * kinds, so its caller always gets a usable pair.
 */
#include "campaign/EnemyKinds.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>

#include "core/TableAssets.h"
#include "platform/character/Layers.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Object.h"

namespace dw {

using content::LoadProblem;
using nlohmann::json;

namespace {

// Without a precision, to_chars writes the fewest digits that read back as the same double, so a
// limit of 0.01 appears in messages as "0.01", where std::to_string would give "0.010000". The 32
// characters are enough for any double in this form, so the result's error code needs no test.
std::string shortest(double value) {
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

class Reader {
public:
    explicit Reader(std::filesystem::path source) : source_(std::move(source)) {}

    // Unknown names are refused before either kind is read, so a misspelt "Bos" is reported under
    // its own name and not as a missing "Boss". On a problem `out` may be partly filled; load then
    // drops it.
    std::optional<LoadProblem> kinds(const json& root, EnemyKinds& out) const {
        if (!root.is_object()) return problem("", "must be an object of enemy kinds");
        for (auto& [name, value] : root.items())
            if (name != "Enemy" && name != "Boss") return problem(name, "is not an enemy kind (Enemy, Boss)");
        if (auto p = kind(root, "Enemy", out.enemy)) return p;
        return kind(root, "Boss", out.boss);
    }

private:
    std::optional<LoadProblem> kind(const json& root, const std::string& name, EnemyKind& out) const {
        auto found = root.find(name);
        if (found == root.end()) return problem(name, "is missing");
        if (!found->is_object()) return problem(name, "must be an object of settings");
        for (auto& [key, value] : found->items()) {
            // The dotted path, such as "Enemy.speed", is what the problem shows as the place of
            // the fault.
            const std::string at = name + "." + key;
            std::optional<LoadProblem> p;
            if (key == "picture") p = text(value, at, "a picture name", out.picture);
            else if (key == "tables") p = enemyTables(value, at, out.tables);
            else if (key == "scale") p = number(value, at, 0.01, 100, out.scale);
            else if (key == "speed") p = number(value, at, 0, 10, out.speed);
            else if (key == "removalDelay") p = number(value, at, 0, 60, out.removalDelay);
            else if (key == "boss") p = flag(value, at, out.boss);
            else if (key == "giveWayPerDefeat") p = number(value, at, 0, 0.5, out.giveWayPerDefeat);
            else if (key == "mostGiveWay") p = number(value, at, 0, 0.9, out.mostGiveWay);
            else p = problem(at, "is not a setting of an enemy kind");
            if (p) return p;
        }
        // The two give-way settings are left off this list, so a kind without them passes and
        // keeps their defaults of 0.
        for (const char* required : {"picture", "tables", "scale", "speed", "removalDelay", "boss"})
            if (!found->contains(required)) return problem(name + "." + required, "is missing");
        return std::nullopt;
    }

    std::optional<LoadProblem> text(const json& value, const std::string& at, const std::string& what, std::string& out) const {
        if (!value.is_string() || value.get<std::string>().empty())
            return problem(at, "must be " + what + ", not " + content::detail::shortJson(value));
        out = value.get<std::string>();
        return std::nullopt;
    }

    /// One of the shipped level-table assets with a "health" and a "gold" table.
    std::optional<LoadProblem> enemyTables(const json& value, const std::string& at, std::string& out) const {
        // text() has to succeed first, because it stores the name in `out`, and the table lookup
        // below uses that name.
        if (auto p = text(value, at, "the name of a level-table asset", out)) return p;
        const content::TableRequirements& tables = content::requirementsOf(out);
        auto holds = [&tables](const char* name) {
            return std::any_of(tables.begin(), tables.end(), [name](const auto& t) { return t.first == name; });
        };
        if (!holds("health") || !holds("gold"))
            return problem(at, "must name level tables with \"health\" and \"gold\" (enemy, boss), not " +
                                   content::detail::shortJson(value));
        return std::nullopt;
    }

    // Both limits are allowed values: a speed of 10 passes and 10.5 is refused. The type test must
    // stay first in the condition, since get<double> throws on a value that is not a number. The
    // range is compared in double, before the value is narrowed to float.
    std::optional<LoadProblem> number(const json& value, const std::string& at, double low, double high, float& out) const {
        if (!value.is_number() || value.get<double>() < low || value.get<double>() > high)
            return problem(at, "must be a number from " + shortest(low) + " to " + shortest(high) +
                                   ", not " + content::detail::shortJson(value));
        out = value.get<float>();
        return std::nullopt;
    }

    std::optional<LoadProblem> flag(const json& value, const std::string& at, bool& out) const {
        // Only JSON true and false pass; 0, 1 and "true" are refused, not converted.
        if (!value.is_boolean()) return problem(at, "must be true or false, not " + content::detail::shortJson(value));
        out = value.get<bool>();
        return std::nullopt;
    }

    LoadProblem problem(const std::string& where, const std::string& message) const {
        return content::detail::problemOf(source_, where, message);
    }

    std::filesystem::path source_;
};

}  // namespace

std::variant<EnemyKinds, LoadProblem> EnemyKinds::load(const std::filesystem::path& file) {
    auto read = content::detail::readJson(file);
    if (auto* p = std::get_if<LoadProblem>(&read)) return *p;
    const auto& document = std::get<content::detail::JsonDocument>(read);
    // The parsed object keeps a single value for each name, so a repeated kind can no longer be
    // seen in it. The separately kept list of top-level keys still shows the repeat.
    if (auto twice = content::detail::firstDuplicate(document.topLevelKeys))
        return content::detail::problemOf(file, *twice, "is given twice");
    EnemyKinds kinds;
    if (auto p = Reader(file).kinds(document.root, kinds)) return *p;
    return kinds;
}

EnemyKinds EnemyKinds::builtIn() {
    // The values follow the field order of EnemyKind, so a field added in the middle would shift
    // them. The last two fields are not given and stay 0, so the built-in enemies do not give way.
    return {EnemyKind{"enemy", std::string(content::enemyTables), 1.0f, 0.02f, 0.5f, false},
            EnemyKind{"boss", std::string(content::bossTables), 1.6f, 0.012f, 1.0f, true}};
}

EnemyKinds EnemyKinds::loadFor(content::TableLibrary* library) {
    // Without a library the file is looked for in the general assets folder, and a problem goes to
    // standard error.
    auto loaded = load((library ? library->assets() : content::assetsDir()) / "enemy_kinds.json");
    if (auto* kinds = std::get_if<EnemyKinds>(&loaded)) return *kinds;
    LoadProblem problem = std::get<LoadProblem>(loaded);
    // Added to a copy of the problem so that the report also tells what the game does instead.
    problem.message += "; the built-in enemies are sent";
    if (library) library->report(problem);
    else std::cerr << "dicewall: " << content::describe(problem) << '\n';
    return builtIn();
}

bool isEnemy(const engine::Object& object) { return object.tag() == character::kEnemyTag; }

}  // namespace dw

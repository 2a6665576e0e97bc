/*
 * Turns a JSON object of number lists into named tables and answers lookups by table and level.
 * load and parse differ only in where the text comes from; both end in fromDocument, which stops
 * at the first problem, so a caller gets either a complete set or one LoadProblem. Lookups go
 * through find and fall back to 0 for an unknown name. Those misses are recorded in mutable
 * members, so even the const value and valueInt change state.
 */
#include "platform/content/LevelTables.h"

#include "platform/content/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace dw::content {
namespace fs = std::filesystem;
using json = nlohmann::json;
using detail::problemOf;

namespace {
// Gives back either the table or the tail of a sentence; fromDocument adds the file and table name
// in front of it.
std::variant<LevelTables::Table, std::string> readTable(const json& list) {
    if (!list.is_array()) return std::string{"is not a list of numbers (found "} + list.type_name() + ")";
    if (list.empty()) return std::string{"has no entries"};
    LevelTables::Table table;
    table.reserve(list.size());
    // Entries are added only once accepted, so the size so far plus one is the level being read:
    // in [4, "x"] the second entry is reported as level 2.
    auto level = [&table] { return std::to_string(table.size() + 1); };
    for (const json& entry : list) {
        if (!entry.is_number()) return "entry of level " + level() + " is not a number: " + detail::shortJson(entry);
        const double number = entry.get<double>();
        if (!std::isfinite(number)) return "entry of level " + level() + " is not a finite number";
        table.push_back(number);
    }
    return table;
}
}  // namespace

std::variant<LevelTables, LoadProblem> LevelTables::load(const fs::path& file, const TableRequirements& required) {
    auto document = detail::readJson(file);
    if (auto* problem = std::get_if<LoadProblem>(&document)) return std::move(*problem);
    return fromDocument(std::get<detail::JsonDocument>(document), file, required);
}

std::variant<LevelTables, LoadProblem> LevelTables::parse(std::string_view text, const fs::path& source,
                                                          const TableRequirements& required) {
    auto document = detail::parseJson(text, source);
    if (auto* problem = std::get_if<LoadProblem>(&document)) return std::move(*problem);
    return fromDocument(std::get<detail::JsonDocument>(document), source, required);
}

std::variant<LevelTables, LoadProblem> LevelTables::fromDocument(const detail::JsonDocument& document,
                                                                 const fs::path& source,
                                                                 const TableRequirements& required) {
    if (!document.root.is_object())
        return problemOf(source, {}, "must hold one object of named tables, not " + std::string{document.root.type_name()});
    // Has to look at the noted keys, since a repeated name has already collapsed into one member
    // of root. With several repeats, the alphabetically first is named.
    if (auto twice = detail::firstDuplicate(document.topLevelKeys)) return problemOf(source, *twice, "is given twice");

    LevelTables tables;
    tables.source_ = source;
    // Members come in name order, not file order, so of several bad tables the alphabetically
    // first is reported.
    for (const auto& [name, list] : document.root.items()) {
        if (name.empty()) return problemOf(source, name, "a table needs a name");
        auto table = readTable(list);
        if (auto* message = std::get_if<std::string>(&table)) return problemOf(source, name, std::move(*message));
        tables.tables_.emplace(name, std::move(std::get<Table>(table)));
    }
    // check names source_ in its problems, so the source is set before this call.
    if (auto problem = tables.check(required)) return std::move(*problem);
    return tables;
}

// Nothing is checked here, so empty lists and NaN can get in; value and valueInt allow for both.
LevelTables LevelTables::fromTables(Tables tables, fs::path source) {
    LevelTables built;
    built.source_ = std::move(source);
    built.tables_ = std::move(tables);
    return built;
}

std::optional<LoadProblem> LevelTables::check(const TableRequirements& required) const {
    for (const auto& [name, neededLevels] : required) {
        const Table* table = find(name);
        if (!table) return problemOf(source_, name, "required table is missing");
        // A table of 4 entries with 5 needed is reported as "covers 4 levels, needs levels 1 to
        // 5". Longer tables pass.
        if (static_cast<int>(table->size()) < neededLevels)
            return problemOf(source_, name, "covers " + std::to_string(table->size()) + " levels, needs levels 1 to " + std::to_string(neededLevels));
    }
    return std::nullopt;
}

double LevelTables::value(std::string_view table, int level) const {
    const Table* entries = find(table);
    if (!entries) {
        reportUnknown(table);
        return 0.0;
    }
    // An empty table reads 0 without a report. It must also leave before the clamp, whose upper
    // bound would otherwise be 0, below its lower bound of 1.
    if (entries->empty()) return 0.0;
    const auto last = static_cast<int>(entries->size());
    // With 4 entries, level 0 reads index 0, level 3 reads index 2 and level 9 reads index 3.
    return (*entries)[static_cast<std::size_t>(std::clamp(level, 1, last) - 1)];
}

int LevelTables::valueInt(std::string_view table, int level) const {
    const double entry = std::trunc(value(table, level));
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(entry)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamped while still a double, because converting an out-of-range value is undefined as well:
    // 3e9 gives 2147483647.
    return static_cast<int>(std::clamp(entry, lowest, highest));
}

bool LevelTables::has(std::string_view table) const { return find(table) != nullptr; }

// Unlike value, asking here or in has about an unknown table is neither counted nor reported.
int LevelTables::levels(std::string_view table) const {
    const Table* entries = find(table);
    return entries ? static_cast<int>(entries->size()) : 0;
}

std::vector<std::string> LevelTables::names() const {
    std::vector<std::string> names;
    // The map keeps its keys sorted, so the names come out in alphabetical order.
    for (const auto& entry : tables_) names.push_back(entry.first);
    return names;
}

// The map's std::less<> compares a string_view directly, so a lookup builds no string. The pointer
// refers to the entry inside tables_ and must not outlive it.
const LevelTables::Table* LevelTables::find(std::string_view table) const {
    const auto found = tables_.find(table);
    return found == tables_.end() ? nullptr : &found->second;
}

void LevelTables::reportUnknown(std::string_view table) const {
    ++unknownLookups_;
    // Each miss is counted above, but only the first for a name goes further: three lookups of one
    // missing table add 3 to the count and give one message.
    if (!reportedUnknown_.emplace(table).second) return;
    // Without the placeholder, a message from default-constructed tables would begin with a bare
    // colon.
    const fs::path file = source_.empty() ? fs::path{"<no table file>"} : source_;
    const std::string message = describe(problemOf(file, std::string{table}, "no such table; its lookups read 0"));
    if (sink_)
        sink_(message);
    else
        std::cerr << "dicewall: " << message << '\n';
}

}  // namespace dw::content

#pragma once
// Authored per-level numbers, grouped in named tables: the damage of each tower level,
// the cards and gems its next upgrade costs, the health of an enemy at each campaign
// difficulty. One asset file holds the tables of one level-table component, as a JSON
// object whose members are the tables:
//
//     { "damage": [0, 1, 2, 3], "nextLevelDamageCard": [2, 5, 6, 8] }
//
// Entry i of a list is the value at level i + 1: levels count from 1. Every entry is a
// real number. Everything wrong with a file is found when it is loaded, never in play.
// Main thread only.
#include "platform/content/LoadProblem.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dw::content {

namespace detail {
struct JsonDocument;
}

/// Tables a component relies on, each with the number of levels it must cover
/// (a track limited to level 100 needs entries for levels 1 to 100).
using TableRequirements = std::vector<std::pair<std::string, int>>;

class LevelTables {
public:
    using Table = std::vector<double>;
    using Tables = std::map<std::string, Table, std::less<>>;
    /// Receives each problem found while the game runs (an unknown table looked up).
    using ProblemSink = std::function<void(const std::string&)>;

    /// No tables: every lookup reads 0 and is reported.
    LevelTables() = default;

    /// Reads a table file and checks it against `required`.
    static std::variant<LevelTables, LoadProblem> load(const std::filesystem::path& file,
                                                       const TableRequirements& required = {});
    /// The same from text already read; `source` names it in problems.
    static std::variant<LevelTables, LoadProblem> parse(std::string_view json, const std::filesystem::path& source,
                                                        const TableRequirements& required = {});
    /// Tables built in code (tests, tools). Entries are taken as given.
    static LevelTables fromTables(Tables tables, std::filesystem::path source = "<built in code>");

    /// The first requirement that these tables do not meet, if any.
    std::optional<LoadProblem> check(const TableRequirements& required) const;

    /// The entry of `table` at `level` (counted from 1). A level below 1 reads level 1's
    /// entry; a level beyond the last entry reads the last entry, so a track at its limit
    /// keeps its last value and price. An unknown table reads 0 and is reported once.
    double value(std::string_view table, int level) const;
    /// value() truncated toward zero (-2.7 gives -2), held within the 32-bit range.
    int valueInt(std::string_view table, int level) const;

    bool has(std::string_view table) const;
    /// The number of levels `table` covers; 0 for an unknown table.
    int levels(std::string_view table) const;
    std::vector<std::string> names() const;
    /// The file the tables came from (empty for default-constructed tables).
    const std::filesystem::path& source() const { return source_; }

    /// Where lookups of unknown tables are reported; standard error when none is set.
    void setProblemSink(ProblemSink sink) { sink_ = std::move(sink); }
    /// How many lookups asked for a table that does not exist.
    int unknownLookups() const { return unknownLookups_; }

private:
    static std::variant<LevelTables, LoadProblem> fromDocument(const detail::JsonDocument& document,
                                                               const std::filesystem::path& source,
                                                               const TableRequirements& required);
    const Table* find(std::string_view table) const;
    void reportUnknown(std::string_view table) const;

    std::filesystem::path source_;
    Tables tables_;
    ProblemSink sink_;
    mutable int unknownLookups_ = 0;
    mutable std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace dw::content

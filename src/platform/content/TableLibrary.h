#pragma once
// The level tables of the game's assets, loaded by asset name on first use and kept for
// the rest of the run: "tower_damage" is <assets>/tables/tower_damage.json.
#include "platform/content/Assets.h"
#include "platform/content/LevelTables.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dw::content {

class TableLibrary {
public:
    using ProblemSink = LevelTables::ProblemSink;

    /// `assets` is the assets directory; tables are in its tables/ folder.
    explicit TableLibrary(std::filesystem::path assets = assetsDir());

    /// The tables of `name`, or the problem that keeps them from being used. A name is
    /// letters, digits, '_' and '-' only, so it always stays inside the tables folder.
    std::variant<const LevelTables*, LoadProblem> load(std::string_view name, const TableRequirements& required = {});

    /// The tables of `name` for a component that must go on in any case. A file that
    /// cannot be read gives empty tables (every lookup reads 0); tables that miss a
    /// requirement are still given as loaded. Each problem is reported once.
    const LevelTables& tables(std::string_view name, const TableRequirements& required = {});

    /// Notes a problem of another asset the game loads, so that every load problem is told
    /// and listed in one place. A problem already noted is not told again.
    void report(const LoadProblem& problem);
    /// Every problem met so far, in the order found.
    const std::vector<LoadProblem>& problems() const { return problems_; }
    /// Where problems go, and what the loaded tables report to; standard error when none is set.
    void setProblemSink(ProblemSink sink);

    /// What the game requires of the tables of `name` (the tables it must hold and the
    /// levels they must cover); components that name only an asset are checked against it.
    void require(std::string name, TableRequirements required);
    /// The requirements given for `name`; none for an asset nothing was required of.
    const TableRequirements& requirementsOf(std::string_view name) const;

    std::filesystem::path fileOf(std::string_view name) const;
    const std::filesystem::path& assets() const { return assets_; }

private:
    struct Entry {
        LevelTables tables;
        std::optional<LoadProblem> fault;  // the file could not be read at all
    };

    Entry& entryOf(std::string_view name);

    std::filesystem::path assets_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, TableRequirements, std::less<>> requirements_;
    std::vector<LoadProblem> problems_;
    ProblemSink sink_;
};

}  // namespace dw::content

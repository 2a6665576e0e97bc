/*
 * Reads table files on first use and keeps the result by name. Both load and tables go through
 * entryOf, which checks the name, reads the file or notes the fault, and stores the entry; only
 * then do they check the caller's requirements, on each call for a readable file. Entries are not
 * erased and std::map does not move them, so the tables handed out stay in place while the library
 * lives.
 */
#include "platform/content/TableLibrary.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace dw::content {
namespace fs = std::filesystem;

namespace {
bool isAssetName(std::string_view name) {
    // The character test std::isalnum needs a value that fits unsigned char, so a possibly
    // negative char is cast first.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}
}  // namespace

TableLibrary::TableLibrary(fs::path assets) : assets_(std::move(assets)) {}

fs::path TableLibrary::fileOf(std::string_view name) const {
    return assets_ / "tables" / (std::string{name} + ".json");
}

std::variant<const LevelTables*, LoadProblem> TableLibrary::load(std::string_view name, const TableRequirements& required) {
    Entry& entry = entryOf(name);
    if (entry.fault) return *entry.fault;
    // A missed requirement is not stored as a fault, so a later call that asks for less can still
    // succeed.
    if (auto problem = entry.tables.check(required)) {
        report(*problem);
        return *problem;
    }
    return &entry.tables;
}

const LevelTables& TableLibrary::tables(std::string_view name, const TableRequirements& required) {
    Entry& entry = entryOf(name);
    if (!entry.fault)
        if (auto problem = entry.tables.check(required)) report(*problem);
    return entry.tables;
}

void TableLibrary::require(std::string name, TableRequirements required) {
    requirements_.insert_or_assign(std::move(name), std::move(required));
}

const TableRequirements& TableLibrary::requirementsOf(std::string_view name) const {
    static const TableRequirements none;
    auto found = requirements_.find(name);
    return found != requirements_.end() ? found->second : none;
}

void TableLibrary::setProblemSink(ProblemSink sink) {
    sink_ = std::move(sink);
    // Tables loaded under the earlier sink are switched too; problems already told are not told
    // again.
    for (auto& [name, entry] : entries_) entry.tables.setProblemSink(sink_);
}

TableLibrary::Entry& TableLibrary::entryOf(std::string_view name) {
    if (auto found = entries_.find(name); found != entries_.end()) return found->second;
    Entry entry;
    if (!isAssetName(name)) {
        entry.fault = LoadProblem{std::string{name}, {}, "is not a table asset name (letters, digits, '_' and '-' only)"};
    } else {
        auto loaded = LevelTables::load(fileOf(name));
        if (auto* tables = std::get_if<LevelTables>(&loaded))
            entry.tables = std::move(*tables);
        else
            entry.fault = std::get<LoadProblem>(loaded);
    }
    if (entry.fault) {
        // The tables method must have something to return, so a faulty entry gets empty tables. A
        // name that failed the check does not become part of a path; "invalid-name" takes its
        // place.
        entry.tables = LevelTables::fromTables({}, fileOf(isAssetName(name) ? name : "invalid-name"));
        report(*entry.fault);
    }
    entry.tables.setProblemSink(sink_);
    return entries_.emplace(std::string{name}, std::move(entry)).first->second;
}

void TableLibrary::report(const LoadProblem& problem) {
    if (std::find(problems_.begin(), problems_.end(), problem) != problems_.end()) return;
    problems_.push_back(problem);
    const std::string message = describe(problem);
    if (sink_)
        sink_(message);
    else
        std::cerr << "dicewall: " << message << '\n';
}

}  // namespace dw::content

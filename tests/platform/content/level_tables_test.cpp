// Level tables: what a broken table file reports, and how lookups read the entries.
#include "platform/content/LevelTables.h"

#include "ContentFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace dw::content {
namespace {
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::TempFolder;

// Checks level tables from both ends: which files are refused at load and with what message, and
// what a lookup returns once a table is there. BrokenFile rows drive a single test that loads a
// bad file and checks the file, table and message of the problem. Lookup rows drive another that
// reads one shared set of tables at levels inside and outside the range. The plain tests cover
// good files, unknown names and tables built in code.
struct BrokenFile {
    // Used in failure messages and, with spaces turned into underscores, as the test's name.
    std::string what;
    std::string text;  // file contents; empty name below means no file at all
    // When false, nothing is written, and `text` is ignored.
    bool exists;
    // Left empty, no table is demanded, and the file is refused for its own contents alone.
    TableRequirements required;
    std::string table;                  // the table the problem must name ("" for the whole file)
    std::vector<std::string> mentions;  // what the message must say
};

class BrokenTableFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenTableFile, IsRefusedAtLoadNamingFileAndTable) {
    const BrokenFile& broken = GetParam();
    TempFolder folder;
    // Both branches give the same path, so the later checks on the file name hold whether or not
    // the file was written.
    const auto file = broken.exists ? folder.write("tower_damage.json", broken.text) : folder.path() / "tower_damage.json";

    auto loaded = LevelTables::load(file, broken.required);

    // `std::get` below would throw on loaded tables, so the test stops here if the file was
    // accepted.
    ASSERT_TRUE(std::holds_alternative<LoadProblem>(loaded)) << broken.what;
    const LoadProblem& problem = std::get<LoadProblem>(loaded);
    EXPECT_EQ(problem.file, file.string());
    EXPECT_EQ(problem.table, broken.table);
    for (const std::string& mention : broken.mentions) EXPECT_THAT(problem.message, HasSubstr(mention)) << broken.what;
    const std::string text = describe(problem);
    EXPECT_THAT(text, StartsWith(file.string() + ": "));
    // The `table '...'` part is looked for only when a single table is at fault; problems of the
    // whole file have no name to show.
    if (!broken.table.empty()) {
        EXPECT_THAT(text, HasSubstr("table '" + broken.table + "': "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    LoadProblems, BrokenTableFile,
    // clang-format off
    ::testing::Values(
        BrokenFile{"missing file", "", false, {}, "", {"missing file"}},
        BrokenFile{"empty file", "", true, {}, "", {"malformed JSON", "line 1, column 1"}},
        BrokenFile{"stray comma", "{\n  \"damage\": [0, 1,, 2]\n}\n", true, {}, "", {"malformed JSON", "line 2, column 19"}},
        BrokenFile{"unclosed list", "{\"damage\": [0, 1,\n2, 3\n", true, {}, "", {"malformed JSON", "line 3"}},
        BrokenFile{"number too large", "{\n\"damage\": [0,\n 1e999]}", true, {}, "", {"malformed JSON", "line 3, column 2", "1e999"}},
        BrokenFile{"not an object", "[0, 1, 2]", true, {}, "", {"one object of named tables", "array"}},
        BrokenFile{"text entry", R"({"health": [30, 40], "damage": [0, "one", 2]})", true, {}, "damage", {"level 2", "not a number", "\"one\""}},
        BrokenFile{"flag entry", R"({"damage": [0, 1, true]})", true, {}, "damage", {"level 3", "not a number"}},
        BrokenFile{"null entry", R"({"damage": [null]})", true, {}, "damage", {"level 1", "not a number"}},
        BrokenFile{"list of lists", R"({"damage": [[0], [1]]})", true, {}, "damage", {"level 1", "not a number"}},
        BrokenFile{"number for a table", R"({"damage": 5})", true, {}, "damage", {"not a list of numbers", "number"}},
        BrokenFile{"object for a table", R"({"damage": {"1": 0}})", true, {}, "damage", {"not a list of numbers", "object"}},
        BrokenFile{"empty table", R"({"damage": []})", true, {}, "damage", {"no entries"}},
        BrokenFile{"table given twice", "{\"damage\": [0, 1],\n \"damage\": [5, 6]}", true, {}, "damage", {"twice"}},
        BrokenFile{"required table missing", R"({"damage": [0, 1, 2]})", true, {{"damage", 3}, {"nextLevelDamageGem", 3}},
                   "nextLevelDamageGem", {"required table is missing"}},
        BrokenFile{"required table too short", R"({"damage": [0, 1, 2], "nextLevelDamageGem": [1, 2]})", true,
                   {{"damage", 3}, {"nextLevelDamageGem", 3}}, "nextLevelDamageGem", {"covers 2 levels", "1 to 3"}}),
    // clang-format on
    [](const auto& testCase) {
        // GoogleTest allows only letters, digits and underscores in these names and wants them
        // unique, so a new row's `what` should keep to distinct words and spaces.
        std::string name = testCase.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(LevelTablesLoad, AGoodFileMeetsItsRequirementsAndKeepsItsSource) {
    TempFolder folder;
    const auto file = folder.write("tables.json", R"({"damage": [0, 1, 2], "nextLevelDamageGem": [5, 7, 8, 10]})");

    // Three levels are required of both tables and `nextLevelDamageGem` has four; a longer table
    // is accepted.
    auto loaded = LevelTables::load(file, {{"damage", 3}, {"nextLevelDamageGem", 3}});

    ASSERT_TRUE(std::holds_alternative<LevelTables>(loaded)) << describe(std::get<LoadProblem>(loaded));
    const LevelTables& tables = std::get<LevelTables>(loaded);
    EXPECT_EQ(tables.source(), file);
    EXPECT_EQ(tables.names(), (std::vector<std::string>{"damage", "nextLevelDamageGem"}));
    EXPECT_EQ(tables.levels("damage"), 3);
    EXPECT_EQ(tables.levels("nextLevelDamageGem"), 4);
    // `check` can be asked again after loading: `damage` has 3 levels, so asking for 4 gives a
    // problem.
    EXPECT_FALSE(tables.check({{"damage", 4}}) == std::nullopt);
}

TEST(LevelTablesLoad, AFolderInPlaceOfTheFileIsAProblemNotACrash) {
    TempFolder folder;
    auto loaded = LevelTables::load(folder.path());
    ASSERT_TRUE(std::holds_alternative<LoadProblem>(loaded));
    EXPECT_THAT(std::get<LoadProblem>(loaded).message, HasSubstr("directory"));
}

LevelTables lookupTables() {
    auto parsed = LevelTables::parse(R"({"mixed": [3.5, -2.7, 7.9, 12], "huge": [1e10, -1e10], "one": [4]})", "lookup.json");
    // Throws if the text above stops parsing, so a mistake in it fails the tests that use it
    // instead of passing unnoticed.
    return std::get<LevelTables>(std::move(parsed));
}

// One lookup in the `mixed` table: the level asked for, the exact entry, and that entry as
// `valueInt` gives it.
struct Lookup {
    int level;
    double value;
    int truncated;
};

class LevelTableLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(LevelTableLookup, ReadsTheEntryOfTheLevelCountedFromOne) {
    const LevelTables tables = lookupTables();
    EXPECT_DOUBLE_EQ(tables.value("mixed", GetParam().level), GetParam().value);
    EXPECT_EQ(tables.valueInt("mixed", GetParam().level), GetParam().truncated);
}

// The table has four entries, so levels below 1 read the first and levels above 4 read the last.
// The smallest and largest `int` are there because turning a level into an index must not
// overflow. The -2.7 row tells truncation from rounding down, which would give -3.
INSTANTIATE_TEST_SUITE_P(LevelsInAndOutOfTheTable, LevelTableLookup,
                         ::testing::Values(Lookup{1, 3.5, 3},    // level 1 is the first entry
                                           Lookup{2, -2.7, -2},  // truncation goes toward zero
                                           Lookup{3, 7.9, 7},
                                           Lookup{4, 12, 12},  // the last entry
                                           Lookup{5, 12, 12},  // beyond the last: the last
                                           Lookup{1000, 12, 12},
                                           Lookup{0, 3.5, 3},  // below 1: level 1
                                           Lookup{-7, 3.5, 3},
                                           Lookup{std::numeric_limits<int>::min(), 3.5, 3},
                                           Lookup{std::numeric_limits<int>::max(), 12, 12}));

TEST(LevelTableLookup, TruncationStaysWithinTheIntegerRange) {
    const LevelTables tables = lookupTables();
    // 1e10 is beyond the largest `int`, and a plain cast would be undefined, so the result is held
    // at the nearest end of the range.
    EXPECT_EQ(tables.valueInt("huge", 1), std::numeric_limits<int>::max());
    EXPECT_EQ(tables.valueInt("huge", 2), std::numeric_limits<int>::min());
}

TEST(LevelTableLookup, AOneEntryTableGivesThatEntryAtEveryLevel) {
    const LevelTables tables = lookupTables();
    // First and last entry are the same here, so both limits lead to it.
    for (int level : {-1, 0, 1, 2, 100}) EXPECT_EQ(tables.valueInt("one", level), 4) << "level " << level;
}

TEST(LevelTableLookup, AnUnknownTableReadsZeroAndIsReportedOnceWithFileAndName) {
    LevelTables tables = lookupTables();
    std::vector<std::string> reports;
    // The sink writes into `reports`, which is declared before the lookups so that it collects
    // their messages.
    tables.setProblemSink([&](const std::string& message) { reports.push_back(message); });

    EXPECT_EQ(tables.value("damge", 1), 0.0);
    EXPECT_EQ(tables.valueInt("damge", 50), 0);
    EXPECT_EQ(tables.valueInt("gold", 3), 0);

    EXPECT_FALSE(tables.has("damge"));
    EXPECT_EQ(tables.levels("damge"), 0);
    // The three value lookups count, the repeated name included, while `has` and `levels` just
    // above add nothing.
    EXPECT_EQ(tables.unknownLookups(), 3);
    // Three lookups but two names: the second one for `damge` is counted and not reported again.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports[0], StartsWith("lookup.json: table 'damge': "));
    EXPECT_THAT(reports[1], StartsWith("lookup.json: table 'gold': "));
    EXPECT_EQ(tables.valueInt("mixed", 1), 3) << "known tables still read";
}

TEST(LevelTableLookup, TablesWithNothingLoadedReadZero) {
    // Default-made tables have no names at all, so a lookup takes the same path as an unknown
    // name: zero and one report.
    LevelTables empty;
    std::vector<std::string> reports;
    empty.setProblemSink([&](const std::string& message) { reports.push_back(message); });
    EXPECT_EQ(empty.valueInt("health", 1), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("table 'health'"));
}

TEST(LevelTableLookup, TablesBuiltInCodeReadLikeLoadedOnes) {
    const auto built = LevelTables::fromTables({{"XP", {3, 7}}});
    EXPECT_DOUBLE_EQ(built.value("XP", 1), 3);
    // Level 9 is past the two entries and reads the last, 7, as with tables from a file.
    EXPECT_DOUBLE_EQ(built.value("XP", 9), 7);
    EXPECT_EQ(built.check({{"XP", 2}}), std::nullopt);
}

}  // namespace
}  // namespace dw::content

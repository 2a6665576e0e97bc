// The table library: assets by name, loaded once, and a game that goes on when one is broken.
#include "platform/content/TableLibrary.h"

#include "ContentFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dw::content {
namespace {
using ::testing::HasSubstr;
using testing::TempFolder;

class TableLibraryTest : public ::testing::Test {
protected:
    TableLibraryTest() {
        // The constructor's body runs after all members are built, so `reports` exists by the time
        // the sink can write to it.
        library.setProblemSink([this](const std::string& message) { reports.push_back(message); });
    }
    // Members are built in the order they are declared, and the library takes its path from this
    // folder, so the folder must come first.
    TempFolder assets;
    TableLibrary library{assets.path()};
    std::vector<std::string> reports;
};

TEST_F(TableLibraryTest, FindsATableAssetByNameInTheTablesFolder) {
    assets.write("tables/enemy.json", R"({"health": [30, 74], "gold": [5, 8]})");

    // Each requirement pairs a table's name with the number of levels it must cover; both tables
    // here have exactly two entries.
    auto loaded = library.load("enemy", {{"health", 2}, {"gold", 2}});

    ASSERT_TRUE(std::holds_alternative<const LevelTables*>(loaded));
    const LevelTables& enemy = *std::get<const LevelTables*>(loaded);
    // Levels count from 1, so level 2 reads the second entry, 74.
    EXPECT_EQ(enemy.valueInt("health", 2), 74);
    EXPECT_EQ(enemy.source(), assets.path() / "tables" / "enemy.json");
    EXPECT_TRUE(reports.empty());
}

TEST_F(TableLibraryTest, LoadsEachAssetOnceAndKeepsIt) {
    const auto file = assets.write("tables/enemy.json", R"({"health": [30]})");
    const LevelTables& first = library.tables("enemy");
    // Changes the file behind the library's back. A second read would give 99, so the 30 below
    // proves that the first load was kept.
    assets.write("tables/enemy.json", R"({"health": [99]})");

    const LevelTables& second = library.tables("enemy");

    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.valueInt("health", 1), 30);
}

// One bad entry empties the asset: even level 1, whose 120 is valid, reads 0. Each later load()
// still returns the problem, but the list of problems does not grow.
TEST_F(TableLibraryTest, ABrokenAssetGivesEmptyTablesAndIsReportedOnce) {
    assets.write("tables/army1.json", R"({"armyHp": [120, "x"]})");

    const LevelTables& army = library.tables("army1");
    library.tables("army1");
    auto again = library.load("army1");

    EXPECT_EQ(army.levels("armyHp"), 0);
    EXPECT_EQ(army.valueInt("armyHp", 1), 0);
    ASSERT_TRUE(std::holds_alternative<LoadProblem>(again));
    EXPECT_EQ(std::get<LoadProblem>(again).table, "armyHp");
    ASSERT_EQ(library.problems().size(), 1u);
    // Stops the test before reports[0] would read from an empty list.
    ASSERT_GE(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("army1.json: table 'armyHp': entry of level 2"));
}

TEST_F(TableLibraryTest, AMissingAssetIsReportedWithItsPath) {
    const LevelTables& missing = library.tables("tower_bullet");
    EXPECT_EQ(missing.valueInt("bullet", 1), 0);
    ASSERT_EQ(library.problems().size(), 1u);
    EXPECT_EQ(library.problems()[0].file, (assets.path() / "tables" / "tower_bullet.json").string());
    EXPECT_EQ(library.problems()[0].message, "missing file");
}

// Too few levels is a milder fault than a broken entry: tables() still hands out the values, and
// level 10 reads the third and last one, 2. load() returns the shortfall instead of the tables, so
// the two calls differ for the same asset.
TEST_F(TableLibraryTest, TablesShortOfARequirementAreStillUsedAndTheShortfallReported) {
    assets.write("tables/tower_bullet.json", R"({"bullet": [1, 2, 2]})");

    const LevelTables& bullets = library.tables("tower_bullet", {{"bullet", 10}});
    auto checked = library.load("tower_bullet", {{"bullet", 10}});

    EXPECT_EQ(bullets.valueInt("bullet", 10), 2) << "beyond the last entry reads the last";
    ASSERT_TRUE(std::holds_alternative<LoadProblem>(checked));
    EXPECT_THAT(describe(std::get<LoadProblem>(checked)), HasSubstr("table 'bullet': covers 3 levels"));
    EXPECT_EQ(library.problems().size(), 1u) << "the same shortfall is reported once";
}

class TableAssetName : public TableLibraryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TableAssetName, ThatCouldLeaveTheTablesFolderIsRefused) {
    // These files really exist where "../secret" and "sub/enemy" would lead, so a refusal cannot
    // be mistaken for a missing file.
    assets.write("secret.json", R"({"health": [1]})");
    assets.write("tables/sub/enemy.json", R"({"health": [1]})");

    auto loaded = library.load(GetParam());

    ASSERT_TRUE(std::holds_alternative<LoadProblem>(loaded));
    EXPECT_THAT(std::get<LoadProblem>(loaded).message, HasSubstr("not a table asset name"));
    // tables() has no way to return a problem, so for a refused name it gives empty tables.
    EXPECT_EQ(library.tables(GetParam()).levels("health"), 0);
}

// Not only paths are refused: "enemy.json" shows that the name must come without its extension,
// and "a b" that a space is not accepted.
INSTANTIATE_TEST_SUITE_P(PathsInNames, TableAssetName,
                         ::testing::Values("../secret", "sub/enemy", "/etc/passwd", "", "enemy.json", "..", "a b"));

}  // namespace
}  // namespace dw::content

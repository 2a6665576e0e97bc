// A damaged level-table asset never stops the game: the problem is reported with the file
// and the table, the track's lookups read 0, and a track without prices cannot be bought.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "UpgradeTesting.h"
#include "platform/character/ProjectileWeapon.h"
#include "platform/content/TableLibrary.h"
#include "support/TempDir.h"
#include "upgrades/UpgradeArmy.h"
#include "upgrades/UpgradeTower.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

/// A copy of the game's assets whose table files the test damages, used for the life of
/// the object (through DICEWALL_ASSETS, as a player's damaged installation would be).
class DamagedAssets {
public:
    // Each test declares this object before its Harness, so the variable already points to the
    // copy when the game looks for its assets. The shipped files are never written to.
    DamagedAssets() {
        fs::copy(DICEWALL_SOURCE_ASSETS, dir_.path(), fs::copy_options::recursive);
        // Copied into a string at once, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("DICEWALL_ASSETS")) old_ = old;
        setenv("DICEWALL_ASSETS", dir_.path().c_str(), 1);
    }
    // Puts the environment back so that later tests in the same process find the usual assets. An
    // empty old_ stands for no earlier value, so the variable is removed. The body runs before
    // dir_ is destroyed.
    ~DamagedAssets() {
        if (old_.empty())
            unsetenv("DICEWALL_ASSETS");
        else
            setenv("DICEWALL_ASSETS", old_.c_str(), 1);
    }
    // A copy would restore the environment a second time when it was destroyed.
    DamagedAssets(const DamagedAssets&) = delete;
    DamagedAssets& operator=(const DamagedAssets&) = delete;

    fs::path table(const std::string& asset) const { return dir_.path() / "tables" / (asset + ".json"); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a Harness reads it.
    void write(const std::string& asset, const std::string& text) const { std::ofstream(table(asset)) << text; }
    // Leaves valid JSON with one table fewer, unlike write(), which can make the whole file
    // unreadable. The input stream is gone before the file is written again.
    void removeTable(const std::string& asset, const std::string& name) const {
        nlohmann::json tables = nlohmann::json::parse(std::ifstream(table(asset)));
        tables.erase(name);
        write(asset, tables.dump());
    }

private:
    TempDir dir_;
    std::string old_;
};

/// The problem reported for `asset`, if any.
const content::LoadProblem* problemOf(Harness& h, const std::string& asset) {
    // Only the file name is compared, since the directory is a temporary one. The first match is
    // returned as a pointer to the reported entry, so use it while the harness is alive.
    for (const content::LoadProblem& problem : h.game().tables().problems())
        if (fs::path(problem.file).filename() == asset + ".json") return &problem;
    return nullptr;
}

TEST(BrokenTables, AnUnreadableTrackFileIsReportedAndTheTrackReadsZeroAndCannotBeBought) {
    DamagedAssets assets;
    // The text breaks off inside an array, so parsing fails and none of the file's tables can be
    // used.
    assets.write("tower_damage", "{ \"damage\": [0, 1, ");
    Harness h;
    const content::LoadProblem* problem = problemOf(h, "tower_damage");
    ASSERT_NE(problem, nullptr);
    EXPECT_NE(content::describe(*problem).find("tower_damage.json"), std::string::npos) << content::describe(*problem);

    // A damage value of 0 gives the neutral factor 1 and "+0%". With a card price of 0, the 0
    // cards held would be enough, so the refusal shows that a price of 0 means not for sale rather
    // than free. The 20 gems stay untouched.
    h.run(R"(expect UpgradeTower.damage 0
expect UpgradeTower.damagePercent 1
expect UpgradeTower.nextLevelDamageCard 0
expect UpgradeTower.nextLevelDamageGem 0
expect UpgradeTower.damageCardText 0/0
expect UpgradeTower.damageText +0%
expect UpgradeTower.iconDamage false
call UpgradeTower.DamageUpgrade
expect UpgradeTower.errorSound 1
expect UpgradeTower.notRes true
expect UpgradeTower.damageLevel 1
expect ResourcesController.gem 20
expect store:damageLevel missing)");
    // The other tracks read their own files as usual.
    EXPECT_EQ(problemOf(h, "tower_attack_speed"), nullptr);
    EXPECT_NE(h.read("UpgradeTower.nextLevelSpeedCard"), "0");
}

TEST(BrokenTables, AMissingPriceTableIsReportedByNameAndOnlyThatTypeIsNotSold) {
    DamagedAssets assets;
    assets.removeTable("army2", "nextLevelArmyGem");
    Harness h;
    const content::LoadProblem* problem = problemOf(h, "army2");
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->table, "nextLevelArmyGem");
    const std::string told = content::describe(*problem);
    EXPECT_NE(told.find("army2.json"), std::string::npos) << told;
    EXPECT_NE(told.find("nextLevelArmyGem"), std::string::npos) << told;

    EXPECT_EQ(h.read("UpgradeArmy.nextLevelArmy2Gem"), "0");
    EXPECT_NE(h.read("UpgradeArmy.army2Hp"), "0");  // what the file still holds is used
    // With 1000 cards and gems, type 2 can be refused only for its missing gem price. Type 1 is
    // then bought under the same conditions, which shows that the damage stays within one file.
    h.run(R"(set UpgradeArmy.currentArmy2Card 1000
set UpgradeArmy.currentArmy1Card 1000
set ResourcesController.gem 1000
call UpgradeArmy.Army2Upgrade
expect UpgradeArmy.notGems true
expect UpgradeArmy.army2XP 0
expect ResourcesController.gem 1000
call UpgradeArmy.NotGemsClose
call UpgradeArmy.Army1Upgrade
expect UpgradeArmy.army1XP 1)");
}

TEST(BrokenTables, WithoutTheBulletTableTurretsStillFireOneProjectile) {
    DamagedAssets assets;
    assets.write("tower_bullet", "not a table");
    Harness h;
    ASSERT_NE(problemOf(h, "tower_bullet"), nullptr);
    // The bullet count falls back to 1 here instead of the 0 that other lookups give, so a turret
    // keeps firing. The placed item supplies the weapon examined below.
    h.run("expect UpgradeTower.bullet 1\nexpect UpgradeTower.bulletText 1 bullet\ncall GameController.PlaceRandomItem");
    // Starts at a value no weapon should have, so the test fails if the loop finds no active
    // weapon.
    int fired = -1;
    for (auto* weapon : h.scene().componentsOfType<character::ProjectileWeapon>())
        if (weapon->object().activeInHierarchy()) fired = weapon->projectilesPerShot;
    EXPECT_EQ(fired, 1);
}

TEST(BrokenTables, WithoutItsThresholdsTheBuilderNeverLevelsUp) {
    DamagedAssets assets;
    assets.removeTable("tower_builder", "XP");
    Harness h;
    const content::LoadProblem* problem = problemOf(h, "tower_builder");
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->table, "XP");
    // Far past an ordinary first threshold. If a missing threshold counted as 0, this experience
    // would raise the level at start or on the upgrade.
    h.store().setInt("builderXP", 500);
    h.restart();
    // The prices are still in the file, so the purchase goes through and the experience becomes
    // 501; only the level stays where it was.
    h.run(R"(expect UpgradeTower.builderLevel 1
set UpgradeTower.currentBuilderCard 1000
set ResourcesController.gem 1000
call UpgradeTower.BuilderUpgrade
expect UpgradeTower.builderXP 501
expect UpgradeTower.builderLevel 1)");
}

}  // namespace
}  // namespace dw::test

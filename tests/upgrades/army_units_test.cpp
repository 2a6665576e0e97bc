// The army's upgrades reach its units: a unit takes its type's hit points and damage when
// it enters play, and the army level display shows the four levels.
#include "UpgradeTesting.h"
#include "platform/character/DamageOnTouch.h"
#include "platform/character/Health.h"
#include "upgrades/ArmyBulletLevel.h"
#include "upgrades/ArmyHealthLevel.h"
#include "upgrades/ArmyLevel.h"
#include "upgrades/UpgradeArmy.h"

namespace dw::test {
namespace {

// Neither template value equals 0 or any upgrade value used below, so a unit that kept its
// template is told apart from one that was upgraded.
constexpr std::int32_t kTemplateHealth = 7;
constexpr std::int32_t kTemplateDamage = 3;

// The scene owns both components; the pointers are good only while the harness that built the unit
// lives.
struct Unit {
    character::Health* health;
    character::DamageOnTouch* damage;
};

/// A unit of `armyId` as a fight scene would build it; `levelsFirst` puts the upgrade
/// components before the health they set, so both orders of enabling are tried.
Unit spawnUnit(Harness& h, std::int32_t armyId, bool levelsFirst = false) {
    engine::Object& unit = h.scene().createObject("Unit" + std::to_string(armyId));
    character::Health* health = nullptr;
    // Adding the health is wrapped up so that it can run before or after ArmyHealthLevel is added.
    // Only this order varies: the damage component comes before ArmyBulletLevel in both cases.
    auto addHealth = [&] {
        health = &unit.addComponent<character::Health>();
        health->SetHealth(kTemplateHealth);
    };
    if (!levelsFirst) addHealth();
    unit.addComponent<ArmyHealthLevel>().armyId = armyId;
    if (levelsFirst) addHealth();
    auto& damage = unit.addComponent<character::DamageOnTouch>();
    damage.damageCaused = kTemplateDamage;
    unit.addComponent<ArmyBulletLevel>().armyId = armyId;
    // Waking comes last, when the army type and the template values are already in place for the
    // upgrade components to work with.
    h.scene().wakeNewObjects();
    return {health, &damage};
}

/// Distinct values per type, so a unit that read another type's values shows it.
void giveEachTypeItsOwnValues(Harness& h) {
    auto& army = h.state().UpgradeArmy;
    army.army1Hp = 110, army.army2Hp = 220;
    army.army3Hp = 330, army.army4Hp = 440;
    army.army1Damage = 11, army.army2Damage = 22;
    army.army3Damage = 33, army.army4Damage = 44;
}

class UnitTest : public ::testing::TestWithParam<int> {};

TEST_P(UnitTest, AUnitEntersPlayWithItsTypesHitPointsAndDamage) {
    const int type = GetParam();
    for (bool levelsFirst : {false, true}) {
        SCOPED_TRACE(levelsFirst ? "upgrade components first" : "health first");
        Harness h;
        giveEachTypeItsOwnValues(h);
        Unit unit = spawnUnit(h, type, levelsFirst);
        EXPECT_EQ(unit.health->initialHealth, 110 * type);
        EXPECT_EQ(unit.health->maximumHealth, 110 * type);
        EXPECT_EQ(unit.health->currentHealth, 110 * type);
        EXPECT_EQ(unit.damage->damageCaused, 11 * type);
    }
}

INSTANTIATE_TEST_SUITE_P(Army, UnitTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& param) { return "Type" + std::to_string(param.param); });

TEST(ArmyUnits, AUnitOfNoArmyTypeKeepsItsTemplateValues) {
    for (int type : {0, 5, -1}) {
        SCOPED_TRACE(type);
        Harness h;
        giveEachTypeItsOwnValues(h);
        Unit unit = spawnUnit(h, type);
        EXPECT_EQ(unit.health->initialHealth, kTemplateHealth);
        EXPECT_EQ(unit.health->maximumHealth, kTemplateHealth);
        EXPECT_EQ(unit.damage->damageCaused, kTemplateDamage);
    }
}

TEST(ArmyUnits, AnUpgradeReachesUnitsAsTheyAppearWhileUnitsInPlayKeepTheirs) {
    Harness h;
    auto& army = h.component<UpgradeArmy>();
    // The first level gives 80 hit points and 20 damage, the second 95 and 26, for one card and
    // one gem.
    useTables(army.XPComponentArmy3, {{"armyHp", {80, 95}},
                                      {"armyDamage", {20, 26}},
                                      {"nextLevelArmyCard", {1}},
                                      {"nextLevelArmyGem", {1}},
                                      {"XP", {1, 2}}});
    // The refresh must follow the table change, as it brings the army's current values in line
    // with the new tables before the first unit appears.
    h.run("call UpgradeArmy.Army3Refresh");
    Unit early = spawnUnit(h, 3);
    EXPECT_EQ(early.health->maximumHealth, 80);
    h.run("set UpgradeArmy.currentArmy3Card 1\nset ResourcesController.gem 1\ncall UpgradeArmy.Army3Upgrade");
    h.run("expect UpgradeArmy.army3Hp 95\nexpect UpgradeArmy.army3Damage 26");
    Unit late = spawnUnit(h, 3);
    EXPECT_EQ(late.health->maximumHealth, 95);
    EXPECT_EQ(late.damage->damageCaused, 26);
    // The early unit took its values when it woke and keeps 80 and 20; an upgrade does not reach
    // back to units already in play.
    EXPECT_EQ(early.health->maximumHealth, 80);
    EXPECT_EQ(early.damage->damageCaused, 20);
}

TEST(ArmyUnits, BeforeTheMainSceneHasRunUnitsGetNoHitPoints) {
    // A fight entered before the army screen ever started sees the values of a fresh run.
    Harness h(Harness::inLoader());
    // With the main scene not yet run, the type's values are still 0, and they replace the
    // template's 7 and 3 all the same.
    Unit unit = spawnUnit(h, 2);
    EXPECT_EQ(unit.health->maximumHealth, 0);
    EXPECT_EQ(unit.damage->damageCaused, 0);
}

// --- The army level display -------------------------------------------------------------

ArmyLevel& makeDisplay(Harness& h) {
    engine::Object& display = h.scene().createObject("Levels");
    auto& levels = display.addComponent<ArmyLevel>();
    // The first text sits on the display object itself and the other three on child objects of
    // their own. All four pointers are set before waking, since the display fills the texts in by
    // itself.
    levels.army1LevelText = &display.addComponent<engine::Text>();
    levels.army2LevelText = &h.scene().createObject("Level2", &display).addComponent<engine::Text>();
    levels.army3LevelText = &h.scene().createObject("Level3", &display).addComponent<engine::Text>();
    levels.army4LevelText = &h.scene().createObject("Level4", &display).addComponent<engine::Text>();
    h.scene().wakeNewObjects();
    return levels;
}

std::string shown(const ArmyLevel& levels) {
    return levels.army1LevelText->text + " " + levels.army2LevelText->text + " " + levels.army3LevelText->text + " " +
           levels.army4LevelText->text;
}

TEST(ArmyLevelDisplay, ShowsLevelOneForEveryTypeBeforeTheArmyScreenHasStarted) {
    Harness h(Harness::inLoader());
    // The stored 6 must not show: the display takes its levels from the army screen's state, not
    // straight from the store.
    h.store().setInt("army2Level", 6);
    EXPECT_EQ(shown(makeDisplay(h)), "1 1 1 1");
}

TEST(ArmyLevelDisplay, ShowsTheStoredLevelsOnceTheArmyScreenHasStarted) {
    Harness h;
    h.store().setInt("army2Level", 6);
    h.store().setInt("army4Level", 12);
    // The restart makes the army screen start again and load the stored levels; types 1 and 3 have
    // none stored and show 1.
    h.restart();
    EXPECT_EQ(shown(makeDisplay(h)), "1 6 1 12");
}

TEST(ArmyLevelDisplay, TheUpgradeDonePopUpListsTheLevelsAfterEachUpgrade) {
    Harness h;
    useTables(h.component<UpgradeArmy>().XPComponentArmy1, {{"armyHp", {1}},
                                                            {"armyDamage", {1}},
                                                            {"nextLevelArmyCard", {1}},
                                                            {"nextLevelArmyGem", {1}},
                                                            {"XP", {1, 2, 3}}});
    h.run("call UpgradeArmy.Army1Refresh\nset UpgradeArmy.currentArmy1Card 10\nset ResourcesController.gem 10");
    // The first round takes type 1 from level 1 to 2, the second to 3. InfoArmy1 comes first
    // because ArmyUpgrade is not told which type to upgrade. Closing the pop-up between rounds
    // makes the second one open anew with the new level, while type 2 stays at 1.
    for (int level = 2; level <= 3; ++level) {
        h.run("call UpgradeArmy.InfoArmy1\ncall UpgradeArmy.ArmyUpgrade\nexpect UpgradeArmy.popUp true");
        h.run("expect ArmyLevel.army1LevelText " + std::to_string(level) + "\nexpect ArmyLevel.army2LevelText 1");
        h.run("call UpgradeArmy.ClosePopUp");
    }
}

}  // namespace
}  // namespace dw::test

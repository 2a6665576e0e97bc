// The army screen: the four unit types, their information panel, buying upgrades by the
// selected type, the refusals, the experience rule and what an upgrade shows of it.
#include <tuple>

#include "UpgradeTesting.h"
#include "upgrades/UpgradeArmy.h"

namespace dw::test {
namespace {

// Runs the army upgrade code from the outside: a test builds a Harness, scripts it with console
// lines (set, call, expect) and reads fields or saved keys back as text. The suites with
// parameters repeat one body per unit type, splicing the type's digit into names through field()
// and key(). Where exact prices matter, useSmallTables first swaps in known numbers and refreshes
// the screen. A typical purchase then sets cards and gems, selects a type with its InfoArmy call
// and calls ArmyUpgrade, which acts on that selection. Both the values in memory and the stored
// ones are checked afterwards.
struct ArmyType {
    int number;
    const char* name;         ///< in English
    const char* attackSpeed;  ///< the panel's attack speed text
    // A pointer to member rather than to a component: it is applied to the UpgradeArmy of
    // whichever harness is running, so one static row serves scenes that do not exist yet.
    content::XPComponent* UpgradeArmy::*tables;
};

// The number is spliced into field and key names, so it must match the digit there. The name is
// both the expected panel title and the suffix of the test's name, which GoogleTest limits to
// letters, digits and underscores.
const ArmyType kTypes[] = {
    {1, "Tiger", "0.85 s", &UpgradeArmy::XPComponentArmy1},
    {2, "Serenity", "0.95 s", &UpgradeArmy::XPComponentArmy2},
    {3, "Falcon", "1 s", &UpgradeArmy::XPComponentArmy3},
    {4, "Prometheus", "0.9 s", &UpgradeArmy::XPComponentArmy4},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ArmyType. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ArmyType& type, std::ostream* os) { *os << type.name; }

/// "army3Level", "currentArmy3Card": a field of type `n` with its digit in place.
std::string field(const char* before, int n, const char* after) {
    // An empty `after` puts the digit last: field("iconArmy", 3, "") gives
    // "UpgradeArmy.iconArmy3", while field("army", 3, "Level") gives "UpgradeArmy.army3Level".
    return std::string("UpgradeArmy.") + before + std::to_string(n) + after;
}
std::string key(const char* before, int n, const char* after) {
    // The same splice for the saved value instead of the one in memory: key("army", 3, "Level")
    // gives "store:army3Level".
    return std::string("store:") + before + std::to_string(n) + after;
}

/// Small tables: hit points 100, 150, 200; damage 10, 15, 20; cards 3, 5, 8; gems 6, 9, 12;
/// a level for every upgrade. Then the type and the list refresh.
void useSmallTables(Harness& h, const ArmyType& type, std::vector<double> experience = {1, 2, 3}) {
    // The first entry of a row belongs to level 1, so level 2 gives 150 hit points and 15 damage.
    // The XP row holds total experience: with the default 1, 2, 3 the first upgrade already
    // reaches level 2, with 2, 4, 6 it takes two.
    useTables(h.component<UpgradeArmy>().*type.tables, {{"armyHp", {100, 150, 200}},
                                                        {"armyDamage", {10, 15, 20}},
                                                        {"nextLevelArmyCard", {3, 5, 8}},
                                                        {"nextLevelArmyGem", {6, 9, 12}},
                                                        {"XP", std::move(experience)}});
    // The type's refresh comes first because it takes the new prices and values into the screen's
    // fields; the bars and markers are then recomputed against them.
    h.run("call " + field("Army", type.number, "Refresh") + "\ncall UpgradeArmy.RefreshFill\ncall UpgradeArmy.RefreshIcon");
}

class ArmyTypeTest : public ::testing::TestWithParam<ArmyType> {};

TEST_P(ArmyTypeTest, ANewGameListsLevelOneWithNoCardsAndTheLevelOneValues) {
    const ArmyType& t = GetParam();
    Harness h;
    const content::XPComponent* tables = h.component<UpgradeArmy>().*t.tables;
    // A lookup that finds no table reads 0, and the comparisons below would then match 0 with 0.
    // This stops the test before that can pass for a success.
    ASSERT_GT(tables->GetInt("armyHp", 1), 0);
    EXPECT_EQ(h.read(field("army", t.number, "Level")), "1");
    EXPECT_EQ(h.read(field("army", t.number, "LevelText")), "1");
    // The expected texts are built from the shipped tables, so rebalancing the game does not break
    // this test.
    EXPECT_EQ(h.read(field("army", t.number, "CardText")), "0/" + std::to_string(tables->GetInt("nextLevelArmyCard", 1)));
    EXPECT_EQ(h.read(field("army", t.number, "Fill")), "0");
    EXPECT_EQ(h.read(field("army", t.number, "Hp")), std::to_string(tables->GetInt("armyHp", 1)));
    EXPECT_EQ(h.read(field("army", t.number, "Damage")), std::to_string(tables->GetInt("armyDamage", 1)));
    EXPECT_EQ(h.read("UpgradeArmy.selectArmy"), "0");
}

TEST_P(ArmyTypeTest, TheSelectedTypeIsBoughtAtExactlyItsPrices) {
    const ArmyType& t = GetParam();
    const int n = t.number;
    Harness h;
    useSmallTables(h, t);
    // Exactly the level 1 price, 3 cards and 6 gems, which pins the comparison as "at least".
    // Setting a field does not recount the markers, hence the explicit RefreshIcon.
    h.run("set " + field("currentArmy", n, "Card") + " 3\nset ResourcesController.gem 6\ncall UpgradeArmy.RefreshIcon");
    h.run("expect " + field("iconArmy", n, "") + " true\nexpect UpgradeArmy.iconAlarm true");
    // ArmyUpgrade is given no type, so this selection has to come before it.
    h.run("call " + field("InfoArmy", n, "") + "\nexpect UpgradeArmy.selectArmy " + std::to_string(n));

    h.run("call UpgradeArmy.ArmyUpgrade");
    // Each result is checked twice, in the live field and under its store key, because a purchase
    // must also be saved.
    h.run("expect " + field("army", n, "Level") + " 2\nexpect " + key("army", n, "Level") + " 2");
    h.run("expect " + field("army", n, "XP") + " 1\nexpect " + key("army", n, "XP") + " 1");
    h.run("expect " + field("currentArmy", n, "Card") + " 0\nexpect " + key("currentArmy", n, "Card") + " 0");
    h.run("expect ResourcesController.gem 0\nexpect store:Gem 0");
    h.run("expect " + field("army", n, "Hp") + " 150\nexpect " + field("army", n, "Damage") + " 15");
    // The panel has already moved on to level 2: its price is 5 cards and 9 gems, and its values
    // are 150 and 15. The alarm is off because no cards are left against a price of 5.
    h.run(R"(expect UpgradeArmy.upgradeSound 1
expect UpgradeArmy.errorSound 0
expect UpgradeArmy.popUp true
expect UpgradeArmy.textLevelUpgrade 2
expect UpgradeArmy.infoPopUp true
expect UpgradeArmy.armyLevelText2 2
expect UpgradeArmy.armyCardText2 0/5
expect UpgradeArmy.armyGemText 9
expect UpgradeArmy.armyHpText 150 hp
expect UpgradeArmy.armyDamageText 15 damage
expect UpgradeArmy.iconAlarm false)");
    // The first threshold is 1, so this single upgrade raises the level and the notice names the
    // level rather than the experience.
    h.run(std::string("expect UpgradeArmy.textUpgrade ") + t.name + ": level 2");  // what grew
    h.run("expect UpgradeArmy.selectArmy " + std::to_string(n));
    h.run("expect " + field("army", n, "LevelText") + " 2\nexpect " + field("army", n, "CardText") + " 0/5");
    h.run("expect " + field("iconArmy", n, "") + " false");
}

TEST_P(ArmyTypeTest, TheInformationPanelShowsTheTypeAndItsFixedAttackSpeed) {
    const ArmyType& t = GetParam();
    Harness h;
    useSmallTables(h, t);
    // The attack speed is the type's own, whatever its level.
    h.run("set " + field("army", t.number, "Level") + " 3\ncall " + field("Army", t.number, "Refresh"));
    // The level was set and refreshed before the panel opens, so the panel shows the third
    // entries, 200 and 20. Experience is still 0, and the refresh does not lower a level that is
    // ahead of it.
    h.run("call " + field("InfoArmy", t.number, ""));
    h.run(std::string("expect UpgradeArmy.armyTitle ") + t.name);
    h.run(std::string("expect UpgradeArmy.armyAttackSpeedText ") + t.attackSpeed);
    h.run("expect UpgradeArmy.armyHpText 200 hp\nexpect UpgradeArmy.armyDamageText 20 damage\nexpect UpgradeArmy.armyLevelText2 3");
    // The expected picture is read from the type's own image field, so the test checks that the
    // panel took the right one without naming an asset.
    h.run("expect UpgradeArmy.imageArmy " + h.read(field("imageArmy", t.number, "")));
    h.run("expect UpgradeArmy.infoPopUp true");
    // Pressing the real button also proves that it is wired up. Closing must reset the selection
    // to 0, otherwise a later upgrade call would still buy.
    pressButton(h, "ArmyInfoClose");
    h.run("expect UpgradeArmy.infoPopUp false\nexpect UpgradeArmy.selectArmy 0");
}

TEST_P(ArmyTypeTest, TheInformationPanelNamesItsFiguresInRussian) {
    const ArmyType& t = GetParam();
    Harness::Options options;
    // The language has to be in the options before the harness is constructed from them.
    options.language = "ru";
    Harness h{options};
    useSmallTables(h, t);
    h.run("set " + field("army", t.number, "Level") + " 3\ncall " + field("Army", t.number, "Refresh"));
    h.run("call " + field("InfoArmy", t.number, ""));
    EXPECT_EQ(h.read("UpgradeArmy.armyHpText"), "200 единиц");
    EXPECT_EQ(h.read("UpgradeArmy.armyDamageText"), "20 урона");
}

TEST_P(ArmyTypeTest, ExperienceAtAThresholdOfTwoLevelsUpOnTheSecondUpgrade) {
    const ArmyType& t = GetParam();
    const int n = t.number;
    Harness h;
    // Level 1 now needs 2 experience. The first upgrade makes it 1 and the level stays; the second
    // makes it exactly 2 and the level rises, so reaching the threshold is enough.
    useSmallTables(h, t, {2, 4, 6});
    h.run("set " + field("currentArmy", n, "Card") + " 100\nset ResourcesController.gem 100");
    // This calls the type's own upgrade method with no panel opened first, unlike the route
    // through ArmyUpgrade. The level stays at 1, yet the purchase counts and is stored.
    h.run("call " + field("Army", n, "Upgrade") + "\nexpect " + field("army", n, "Level") + " 1\nexpect UpgradeArmy.textLevelUpgrade 1");
    h.run("expect " + key("army", n, "Level") + " 1\nexpect " + key("army", n, "XP") + " 1");
    h.run("call " + field("Army", n, "Upgrade") + "\nexpect " + field("army", n, "Level") + " 2\nexpect UpgradeArmy.textLevelUpgrade 2");
    h.run("expect " + key("army", n, "Level") + " 2\nexpect " + key("army", n, "XP") + " 2");
    // A type's upgrade shows its own panel.
    h.run("expect UpgradeArmy.selectArmy " + std::to_string(n));
}

// The list, the panel and the notice show the experience toward the next level, and the
// notice says what grew: the experience, or the level once it rises.
TEST_P(ArmyTypeTest, EveryUpgradeShowsWhatGrew) {
    const ArmyType& t = GetParam();
    const int n = t.number;
    Harness h;
    useSmallTables(h, t, {2, 4, 6});
    h.run("expect " + field("army", n, "XPText") + " Experience 0/2\nexpect " + field("army", n, "XPFill") + " 0");
    // Enough for all three purchases: two at the level 1 price and one at the level 2 price, 3 + 3
    // + 5 = 11 cards and 6 + 6 + 9 = 21 gems.
    h.run("set " + field("currentArmy", n, "Card") + " 100\nset ResourcesController.gem 100");
    struct Step {
        const char* notice;
        const char* experience;
        const char* bar;
    };
    // Experience is a running total that a new level does not reset. One of 2 fills 0.5; the
    // second point raises the level, so 2 is now measured against 4 and gives 0.5 again; the third
    // gives 3/4, or 0.75.
    for (Step step : {Step{": experience 1/2", "Experience 1/2", "0.5"}, Step{": level 2", "Experience 2/4", "0.5"},
                      Step{": experience 3/4", "Experience 3/4", "0.75"}}) {
        SCOPED_TRACE(step.notice);
        // The panel is opened again in each round, so the purchase does not depend on what closing
        // the previous notice does to the selection.
        h.run("call UpgradeArmy.InfoArmy" + std::to_string(n) + "\ncall UpgradeArmy.ArmyUpgrade");
        EXPECT_EQ(h.read("UpgradeArmy.textUpgrade"), std::string(t.name) + step.notice);
        EXPECT_EQ(h.read(field("army", n, "XPText")), step.experience);
        EXPECT_EQ(h.read(field("army", n, "XPFill")), step.bar);
        EXPECT_EQ(h.read("UpgradeArmy.armyXPText2"), step.experience);
        h.run("call UpgradeArmy.ClosePopUp");
    }
}

TEST_P(ArmyTypeTest, ExperiencePastTwoThresholdsRaisesOneLevelPerCheck) {
    const ArmyType& t = GetParam();
    const int n = t.number;
    Harness h;
    // Experience 2 meets the thresholds of level 1 and of level 2 at once, yet one refresh goes to
    // level 2 only. The hit points are already 150, so values are read after the level check. The
    // upgrade then makes the experience 3 and its check gives level 3, where the threshold is 5.
    useSmallTables(h, t, {1, 2, 5});
    h.run("set " + field("army", n, "XP") + " 2\ncall " + field("Army", n, "Refresh"));
    h.run("expect " + field("army", n, "Level") + " 2\nexpect " + field("army", n, "Hp") + " 150");
    h.run("set " + field("currentArmy", n, "Card") + " 100\nset ResourcesController.gem 100");
    h.run("call " + field("Army", n, "Upgrade") + "\nexpect " + field("army", n, "Level") + " 3");
    h.run("expect " + key("army", n, "Level") + " 3\nexpect " + key("army", n, "XP") + " 3");
}

TEST_P(ArmyTypeTest, StoredProgressIsReadWhenTheMainSceneStarts) {
    const ArmyType& t = GetParam();
    const int n = t.number;
    Harness h;
    const content::XPComponent* tables = h.component<UpgradeArmy>().*t.tables;
    // With a threshold of 2 or less at level 4, the check at start would raise the type to level 5
    // and the expectations below would fail for the wrong reason.
    ASSERT_GT(tables->GetValue("XP", 4), 2);  // stored experience 2 keeps level 4
    h.store().setInt("army" + std::to_string(n) + "Level", 4);
    h.store().setInt("army" + std::to_string(n) + "XP", 2);
    h.store().setInt("currentArmy" + std::to_string(n) + "Card", 7);
    // The store is filled first because progress is read while the scene starts. The tables are
    // fetched again afterwards, since the restarted scene has its own components.
    h.restart();
    const content::XPComponent* reloaded = h.component<UpgradeArmy>().*t.tables;
    EXPECT_EQ(h.read(field("army", n, "Level")), "4");
    EXPECT_EQ(h.read(field("army", n, "CardText")), "7/" + std::to_string(reloaded->GetInt("nextLevelArmyCard", 4)));
    EXPECT_EQ(h.read(field("army", n, "Hp")), std::to_string(reloaded->GetInt("armyHp", 4)));
}

INSTANTIATE_TEST_SUITE_P(Army, ArmyTypeTest, ::testing::ValuesIn(kTypes),
                         [](const auto& param) { return std::string(param.param.name); });

struct Refusal {
    const char* name;
    bool atLimit;
    // Offsets from the price at the tested level: -1 is one short, 0 is exactly enough and 100 is
    // plenty.
    int cardsOverPrice;
    int gemsOverPrice;
    const char* popUp;  ///< which notice answers
};

// The last two rows pin the order of the checks. At the limit, missing cards still answer with
// notCard even with 100 spare gems; with enough cards the limit answers with notGems, although no
// gems are missing.
const Refusal kRefusals[] = {
    {"CardsShort", false, -1, 0, "notCard"},
    {"GemsShort", false, 0, -1, "notGems"},
    {"AtTheLimit", true, 0, 0, "notGems"},
    {"AtTheLimitAndCardsShort", true, -1, 100, "notCard"},
};

void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

// Pairs the four types with the four refusals, giving 16 cases.
class ArmyRefusalTest : public ::testing::TestWithParam<std::tuple<ArmyType, Refusal>> {};

TEST_P(ArmyRefusalTest, ARefusedUpgradeSoundsAnErrorShowsWhyAndChangesNothing) {
    const ArmyType& t = std::get<0>(GetParam());
    const Refusal& why = std::get<1>(GetParam());
    const int n = t.number;
    Harness h;
    useSmallTables(h, t);
    // The refresh after setting the level matters: the prices read next must be those of level
    // 1000, not of level 1.
    if (why.atLimit) h.run("set " + field("army", n, "Level") + " 1000\ncall " + field("Army", n, "Refresh"));
    // Read from the screen rather than written as constants, so the same line works at both
    // levels. At level 1 CardsShort gives 3 - 1 = 2 cards beside the full 6 gems.
    int cards = std::stoi(h.read(field("nextLevelArmy", n, "Card"))) + why.cardsOverPrice;
    int gems = std::stoi(h.read(field("nextLevelArmy", n, "Gem"))) + why.gemsOverPrice;
    h.run("set " + field("currentArmy", n, "Card") + " " + std::to_string(cards) + "\nset ResourcesController.gem " +
          std::to_string(gems));
    const std::string level = h.read(field("army", n, "Level"));
    // Kept for comparison rather than checked against a fixed value, because what matters is that
    // the refusal leaves the saved gems as they were.
    const std::string storedGems = h.read("store:Gem");

    h.run("call " + field("InfoArmy", n, "") + "\ncall UpgradeArmy.ArmyUpgrade");
    h.run("expect UpgradeArmy.errorSound 1\nexpect UpgradeArmy.upgradeSound 0\nexpect UpgradeArmy.popUp false");
    EXPECT_EQ(h.read(std::string("UpgradeArmy.") + why.popUp), "true");
    // Just one of the two notices may open. The right-hand side is made a std::string so that the
    // text is compared, not two pointers.
    EXPECT_EQ(h.read(std::string("UpgradeArmy.") + (why.popUp == std::string("notCard") ? "notGems" : "notCard")), "false");
    EXPECT_EQ(h.read(field("army", n, "Level")), level);
    EXPECT_EQ(h.read(field("army", n, "XP")), "0");
    EXPECT_EQ(h.read(field("currentArmy", n, "Card")), std::to_string(cards));
    EXPECT_EQ(h.read("ResourcesController.gem"), std::to_string(gems));
    // Still missing even in the limit cases: the console set changed memory only, so a stored
    // level here could come only from the refused upgrade.
    EXPECT_EQ(h.read(key("army", n, "Level")), "missing");
    EXPECT_EQ(h.read(key("army", n, "XP")), "missing");
    EXPECT_EQ(h.read(key("currentArmy", n, "Card")), "missing");
    EXPECT_EQ(h.read("store:Gem"), storedGems);
}

INSTANTIATE_TEST_SUITE_P(Army, ArmyRefusalTest, ::testing::Combine(::testing::ValuesIn(kTypes), ::testing::ValuesIn(kRefusals)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
                         });

TEST(Army, AnUpgradePressWithThePanelClosedDoesNothing) {
    Harness h;
    // Every type is given plenty of cards, so if nothing is bought the reason is the missing
    // selection and not the price.
    for (const ArmyType& t : kTypes) h.run("set " + field("currentArmy", t.number, "Card") + " 1000");
    // No error sound and no notice either: a press with nothing selected is ignored, which differs
    // from a refusal.
    h.run(R"(set ResourcesController.gem 1000
call UpgradeArmy.ArmyUpgrade
expect UpgradeArmy.upgradeSound 0
expect UpgradeArmy.errorSound 0
expect UpgradeArmy.popUp false
expect UpgradeArmy.notCard false
expect UpgradeArmy.notGems false
expect ResourcesController.gem 1000)");
    for (const ArmyType& t : kTypes) EXPECT_EQ(h.read(field("army", t.number, "XP")), "0");
    // Closing the panel deselects the type, so a later press buys nothing either.
    h.run("call UpgradeArmy.InfoArmy2\ncall UpgradeArmy.InfoClose\ncall UpgradeArmy.ArmyUpgrade");
    h.run("expect UpgradeArmy.upgradeSound 0\nexpect UpgradeArmy.army2XP 0");
}

TEST(Army, OnePressBuysOneUpgradeOfTheSelectedTypeOnly) {
    Harness h;
    // All four types get the small tables so that the gem price is known: 1000 - 6 = 994 after one
    // purchase.
    for (const ArmyType& t : kTypes) useSmallTables(h, t);
    for (const ArmyType& t : kTypes) h.run("set " + field("currentArmy", t.number, "Card") + " 1000");
    h.run("set ResourcesController.gem 1000\ncall UpgradeArmy.InfoArmy3\ncall UpgradeArmy.ArmyUpgrade");
    h.run(R"(expect UpgradeArmy.upgradeSound 1
expect UpgradeArmy.army3XP 1
expect UpgradeArmy.army1XP 0
expect UpgradeArmy.army2XP 0
expect UpgradeArmy.army4XP 0
expect ResourcesController.gem 994)");
}

TEST(Army, EveryNoticeOfTheScreenHasAClose) {
    Harness h;
    useSmallTables(h, kTypes[0]);
    // Cards and gems are both short here, and the card notice is the one that answers.
    h.run("set ResourcesController.gem 0\ncall UpgradeArmy.InfoArmy1\ncall UpgradeArmy.ArmyUpgrade\nexpect UpgradeArmy.notCard true");
    pressButton(h, "ArmyNotEnoughCardsClose");
    // Three cards meet the price, so the next attempt gets past the card check and fails on gems.
    // The type is still selected, which is why no new InfoArmy call is needed.
    h.run("expect UpgradeArmy.notCard false\nset UpgradeArmy.currentArmy1Card 3\ncall UpgradeArmy.ArmyUpgrade");
    h.run("expect UpgradeArmy.notGems true");
    pressButton(h, "ArmyNotEnoughGemsClose");
    h.run("expect UpgradeArmy.notGems false\nset ResourcesController.gem 6");
    pressButton(h, "ArmyInfoUpgrade");
    h.run("expect UpgradeArmy.popUp true\nexpect UpgradeArmy.army1Level 2");
    pressButton(h, "ArmyUpgradeDoneClose");
    // Closing the purchase notice leaves the information panel open beneath it.
    h.run("expect UpgradeArmy.popUp false\nexpect UpgradeArmy.infoPopUp true");
}

TEST(Army, TheArmyButtonOpensTheListWhoseCardsOpenThePanel) {
    Harness h;
    engine::Object* screen = h.scene().find("ArmyScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf());
    pressButton(h, "ArmyButton");
    EXPECT_TRUE(screen->activeSelf());
    // The game stands still while the list is open; closing the screen must bring the time scale
    // back to 1.
    EXPECT_EQ(h.read("timescale"), "0");
    pressButton(h, "Army4Card");
    h.run("expect UpgradeArmy.infoPopUp true\nexpect UpgradeArmy.selectArmy 4\nexpect UpgradeArmy.armyTitle Prometheus");
    pressButton(h, "ArmyInfoClose");
    pressButton(h, "ArmyScreenClose");
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(h.read("timescale"), "1");
}

TEST(Army, TheMarkerOnTheArmyButtonFollowsWhatCanBeBought) {
    Harness h;
    useSmallTables(h, kTypes[1]);
    h.run("expect UpgradeArmy.iconAlarm false");
    h.run("set UpgradeArmy.currentArmy2Card 3\nset ResourcesController.gem 6\ncall UpgradeArmy.RefreshIcon");
    // Type 1 stays unmarked although the gems would do, because it has no cards. One marked type
    // is enough to light the alarm on the button.
    h.run("expect UpgradeArmy.iconAlarm true\nexpect UpgradeArmy.iconArmy2 true\nexpect UpgradeArmy.iconArmy1 false");
    // Spending the gems elsewhere: the next recount takes the marker down again.
    h.run("set ResourcesController.gem 0\ncall UpgradeArmy.RefreshIcon\nexpect UpgradeArmy.iconAlarm false");
}

}  // namespace
}  // namespace dw::test

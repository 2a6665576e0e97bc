// The tower screen: buying the five tracks with cards and gems, the refusals, the builder's
// experience rule, the value texts and the screen's buttons.
#include <tuple>

#include "UpgradeTesting.h"
#include "upgrades/UpgradeTower.h"

namespace dw::test {
namespace {

/// One tower track as the console names it.
struct Track {
    // Used in test names and also spliced into a button name, as in "NotEnoughDamageCardsClose",
    // so it must agree with the scene.
    const char* name;
    const char* upgrade;
    const char* refresh;
    const char* level;  ///< the field and its store key
    const char* cards;  ///< the class-wide count and its store key
    // The fields that hold the current prices, as opposed to cardTable and gemTable, which name
    // the rows they are looked up in. The texts coincide, but one is read through the console and
    // the other through the table component.
    const char* cardPrice;
    const char* gemPrice;
    const char* levelText;
    const char* cardText;
    const char* gemText;
    const char* valueText;
    const char* fill;
    // The track's own pop-up for missing cards. Other refusals share the single notRes notice.
    const char* notEnoughCards;
    const char* marker;
    // The level at which an upgrade is refused whatever is paid.
    int limit;
    content::XPComponent* UpgradeTower::*tables;
    const char* valueTable;
    const char* cardTable;
    const char* gemTable;
    const char* shownName;  ///< the track's name in English
};

// The values are matched to the members of Track by position, and most are plain strings, so
// swapping two still compiles and shows up only as a wrong field name at run time.
const Track kDamage{"Damage", "DamageUpgrade", "DamageRefresh", "damageLevel", "currentDamageCard",
                    "nextLevelDamageCard", "nextLevelDamageGem", "damageLevelText", "damageCardText", "damageGemText",
                    "damageText", "damageFill",
                    "errorDamage", "iconDamage", 1000, &UpgradeTower::XPComponentDamage, "damage",
                    "nextLevelDamageCard", "nextLevelDamageGem", "Damage"};
// The names are spelled out instead of being built from the track's name because this track mixes
// two forms: attackSpeedLevel and iconAttackSpeed, but currentSpeedCard and speedText.
const Track kAttackSpeed{"AttackSpeed", "AttackSpeedUpgrade", "AttackSpeedRefresh", "attackSpeedLevel",
                         "currentSpeedCard", "nextLevelSpeedCard", "nextLevelSpeedGem", "speedLevelText",
                         "speedCardText", "speedGemText", "speedText", "speedFill", "errorAttackSpeed", "iconAttackSpeed", 100,
                         &UpgradeTower::XPComponentAttackSpeed, "attackSpeed", "nextLevelSpeedCard",
                         "nextLevelSpeedGem", "Attack speed"};
const Track kBullet{"Bullet", "BulletUpgrade", "BulletRefresh", "bulletLevel", "currentBulletCard",
                    "nextLevelBulletCard", "nextLevelBulletGem", "bulletLevelText", "bulletCardText", "bulletGemText",
                    "bulletText", "bulletFill",
                    "errorBullet", "iconBullet", 10, &UpgradeTower::XPComponentBullet, "bullet",
                    "nextLevelBulletCard", "nextLevelBulletGem", "Bullets per shot"};
// The one track that also needs an XP table: its purchases add experience, and the level follows
// from that.
const Track kBuilder{"Builder", "BuilderUpgrade", "BuilderRefresh", "builderLevel", "currentBuilderCard",
                     "nextLevelBuilderCard", "nextLevelBuilderGem", "builderLevelText", "builderCardText",
                     "builderGemText", "builderText", "builderFill", "errorBuilder", "iconBuilder", 100, &UpgradeTower::XPComponentBuilder, "builder",
                     "nextLevelBuilderCard", "nextLevelBuilderGem", "Builder level"};
const Track kIncome{"Income", "IncomeUpgrade", "IncomeRefresh", "incomeLevel", "currentIncomeCard",
                    "nextLevelIncomeCard", "nextLevelIncomeGem", "incomeLevelText", "incomeCardText", "incomeGemText",
                    "incomeText", "incomeFill",
                    "errorIncome", "iconIncome", 1000, &UpgradeTower::XPComponentIncome, "income",
                    "nextLevelIncomeCard", "nextLevelIncomeGem", "Offline earnings"};

// Pointers rather than copies, because the helpers recognise the builder by comparing addresses
// with &kBuilder. A copied Track would miss its XP table.
const Track* const kTracks[] = {&kDamage, &kAttackSpeed, &kBullet, &kBuilder, &kIncome};

// Prints the track's name in failure messages, where GoogleTest would otherwise print a pointer's
// address.
void PrintTo(const Track* track, std::ostream* os) { *os << track->name; }

std::string on(const std::string& field) { return "UpgradeTower." + field; }

/// Small tables for a track: cards 4, 6, 9 and gems 7, 11, 15 for levels 1, 2, 3 (and
/// beyond); the builder levels up with every upgrade. Then the track and the screen refresh.
void useSmallTables(Harness& h, const Track& track) {
    auto& tower = h.component<UpgradeTower>();
    // The first entry is for level 1, so after one upgrade the value is 3 and the next price is 6
    // cards and 11 gems.
    Tables tables{{track.valueTable, {0, 3, 6}}, {track.cardTable, {4, 6, 9}}, {track.gemTable, {7, 11, 15}}};
    // Thresholds that rise by one per level let the builder gain a level with each purchase, so
    // the shared tests can treat it like the other tracks.
    if (&track == &kBuilder) tables["XP"] = {1, 2, 3};
    useTables(tower.*track.tables, std::move(tables));
    // The track's refresh has to come first: it takes the new prices and value into the fields
    // from which the texts and markers are then worked out.
    h.run(std::string("call UpgradeTower.") + track.refresh + "\ncall UpgradeTower.RefreshText\ncall UpgradeTower.RefreshIcon");
}

class TrackTest : public ::testing::TestWithParam<const Track*> {};

TEST_P(TrackTest, CardsAndGemsExactlyAtThePriceBuyOneLevel) {
    const Track& t = *GetParam();
    Harness h;
    useSmallTables(h, t);
    // Exactly the level 1 price, so a comparison that asked for more than the price would fail
    // here. RefreshIcon is needed because setting a field does not recount the markers.
    h.run("set " + on(t.cards) + " 4\nset ResourcesController.gem 7\ncall UpgradeTower.RefreshIcon");
    h.run("expect " + on(t.marker) + " true\nexpect UpgradeTower.iconAlarm true");

    h.run(std::string("call UpgradeTower.") + t.upgrade);
    // The level, cards and gems are each checked in memory and in the store, since a purchase has
    // to survive a restart.
    h.run("expect " + on(t.level) + " 2\nexpect store:" + t.level + " 2");
    h.run("expect " + on(t.cards) + " 0\nexpect store:" + t.cards + " 0");
    h.run("expect ResourcesController.gem 0\nexpect store:Gem 0");
    h.run(R"(expect UpgradeTower.upgradeSound 1
expect UpgradeTower.errorSound 0
expect UpgradeTower.popUp true
expect UpgradeTower.textLevelUpgrade 2)");
    h.run(std::string("expect UpgradeTower.textUpgrade ") + t.shownName + ": level 2");  // what grew
    // The next level's prices are on the screen, and nothing can be bought any more.
    h.run("expect " + on(t.cardText) + " 0/6\nexpect " + on(t.gemText) + " 11\nexpect " + on(t.fill) + " 0");
    // With 0 cards against a price of 6 the marker goes out without a further RefreshIcon call, so
    // the upgrade itself recounts.
    h.run("expect " + on(t.marker) + " false\nexpect UpgradeTower.iconAlarm false");

    h.run("call UpgradeTower.ClosePopUp\nexpect UpgradeTower.popUp false");
}

TEST_P(TrackTest, ANewGameShowsLevelOneAndNoCards) {
    const Track& t = *GetParam();
    Harness h;
    auto& tower = h.component<UpgradeTower>();
    int price = (tower.*t.tables)->GetInt(t.cardTable, 1);
    // A missing table reads 0, and "0/0" would then match on both sides. The assertion rules that
    // out.
    ASSERT_GT(price, 0);
    EXPECT_EQ(h.read(on(t.level)), "1");
    EXPECT_EQ(h.read(on(t.levelText)), "1");
    EXPECT_EQ(h.read(on(t.cardText)), "0/" + std::to_string(price));
    EXPECT_EQ(h.read(on(t.fill)), "0");
    EXPECT_EQ(h.read(on(t.marker)), "false");
}

TEST_P(TrackTest, CardsWonWhileAwayAreShownWhenTheMainSceneStarts) {
    const Track& t = *GetParam();
    Harness h;
    // Written to the store, not to the live field, because the point is that the scene reads it
    // when it starts.
    h.store().setInt(t.cards, 3);
    h.restart();
    // Fetched only after the restart, which builds a new scene with new components.
    auto& tower = h.component<UpgradeTower>();
    int price = (tower.*t.tables)->GetInt(t.cardTable, 1);
    EXPECT_EQ(h.read(on(t.cards)), "3");
    EXPECT_EQ(h.read(on(t.cardText)), "3/" + std::to_string(price));
}

INSTANTIATE_TEST_SUITE_P(Tower, TrackTest, ::testing::ValuesIn(kTracks),
                         [](const auto& param) { return std::string(param.param->name); });

/// Why an upgrade is refused, relative to the prices at the track's level.
struct Refusal {
    const char* name;
    bool atLimit;
    // Relative to the price shown at the tested level: -1 is one short, 0 is exactly enough, 100
    // is plenty.
    int cardsOverPrice;
    int gemsOverPrice;
    bool cardsPopUp;  ///< the track's not-enough-cards pop-up, else notRes
};

// Cards are judged first. At the limit with a card short, the card pop-up answers in spite of 100
// spare gems; with enough cards the limit itself answers through notRes.
const Refusal kRefusals[] = {
    {"CardsShort", false, -1, 0, true},
    {"GemsShort", false, 0, -1, false},
    {"AtTheLimit", true, 0, 0, false},
    {"AtTheLimitAndCardsShort", true, -1, 100, true},
};

void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

// Pairs the five tracks with the four refusals, giving 20 cases.
class RefusalTest : public ::testing::TestWithParam<std::tuple<const Track*, Refusal>> {};

TEST_P(RefusalTest, ARefusedUpgradeSoundsAnErrorShowsWhyAndChangesNothing) {
    const Track& t = *std::get<0>(GetParam());
    const Refusal& why = std::get<1>(GetParam());
    Harness h;
    useSmallTables(h, t);
    // The refresh must follow the new level, so that the prices read below belong to the limit
    // level and not to level 1.
    if (why.atLimit) h.run("set " + on(t.level) + " " + std::to_string(t.limit) + "\ncall UpgradeTower." + t.refresh);
    // Taken from the screen's own price field, so it holds at either level. For CardsShort at
    // level 1 it is 4 - 1 = 3.
    int cards = std::stoi(h.read(on(t.cardPrice))) + why.cardsOverPrice;
    int gems = std::stoi(h.read(on(t.gemPrice))) + why.gemsOverPrice;
    h.run("set " + on(t.cards) + " " + std::to_string(cards) + "\nset ResourcesController.gem " + std::to_string(gems));
    const std::string level = h.read(on(t.level));
    const std::string storedGems = h.read("store:Gem");

    h.run(std::string("call UpgradeTower.") + t.upgrade);
    h.run("expect UpgradeTower.errorSound 1\nexpect UpgradeTower.upgradeSound 0\nexpect UpgradeTower.popUp false");
    // Exactly one of the two notices is open: the track's own for cards, or the shared one for
    // gems and the limit.
    EXPECT_EQ(h.read(on(t.notEnoughCards)), why.cardsPopUp ? "true" : "false");
    EXPECT_EQ(h.read("UpgradeTower.notRes"), why.cardsPopUp ? "false" : "true");
    EXPECT_EQ(h.read(on(t.level)), level);
    EXPECT_EQ(h.read(on(t.cards)), std::to_string(cards));
    EXPECT_EQ(h.read("ResourcesController.gem"), std::to_string(gems));
    // The level was set in memory only, so a stored key would show that the refused upgrade had
    // saved something.
    EXPECT_EQ(h.read(std::string("store:") + t.level), "missing");
    EXPECT_EQ(h.read(std::string("store:") + t.cards), "missing");
    EXPECT_EQ(h.read("store:Gem"), storedGems);
    // Matters for the builder, where a refusal must not add experience; for the other tracks it
    // shows that they leave it alone.
    EXPECT_EQ(h.read("UpgradeTower.builderXP"), "0");
}

INSTANTIATE_TEST_SUITE_P(Tower, RefusalTest, ::testing::Combine(::testing::ValuesIn(kTracks), ::testing::ValuesIn(kRefusals)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param)->name) + std::get<1>(param.param).name;
                         });

TEST(Tower, EachNoticeClosesWithItsOwnButton) {
    Harness h;
    // A new game has no cards either, and since cards are judged first, each track answers with
    // its own card pop-up.
    h.run("set ResourcesController.gem 0");
    for (const Track* t : kTracks) {
        SCOPED_TRACE(t->name);
        h.run(std::string("call UpgradeTower.") + t->upgrade + "\nexpect " + on(t->notEnoughCards) + " true");
        pressButton(h, std::string("NotEnough") + t->name + "CardsClose");
        EXPECT_EQ(h.read(on(t->notEnoughCards)), "false");
    }
    // The known price lets 4 cards pass the card check while the gems are still 0, which is the
    // way to reach the shared notice.
    useSmallTables(h, kDamage);
    h.run("set UpgradeTower.currentDamageCard 4\ncall UpgradeTower.DamageUpgrade\nexpect UpgradeTower.notRes true");
    pressButton(h, "TowerNotEnoughGemsClose");
    EXPECT_EQ(h.read("UpgradeTower.notRes"), "false");
}

// --- The builder's experience rule ----------------------------------------------------

class BuilderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and so a new Harness, for each test. The refresh follows
    // the table swap so that the upgrades cost 1 card and 1 gem, and the 100 of each never run
    // short.
    void SetUp() override {
        useTables(h.component<UpgradeTower>().XPComponentBuilder,
                  {{"builder", {0, 1, 2, 3}},
                   {"nextLevelBuilderCard", {1}},
                   {"nextLevelBuilderGem", {1}},
                   {"XP", {3, 5, 8, 12}}});
        h.run("call UpgradeTower.BuilderRefresh\nset UpgradeTower.currentBuilderCard 100\nset ResourcesController.gem 100");
    }
    Harness h;
};

TEST_F(BuilderTest, TheThirdUpgradeReachesAThresholdOfThreeAndWritesTheLevel) {
    // Experience 1 and 2 are below the threshold of 3, so the level stays at 1. It is stored all
    // the same, as each purchase writes both the level and the experience.
    for (int upgrade = 1; upgrade <= 2; ++upgrade) {
        h.run("call UpgradeTower.BuilderUpgrade\nexpect UpgradeTower.builderLevel 1\nexpect UpgradeTower.textLevelUpgrade 1");
        h.run("expect store:builderLevel 1\nexpect store:builderXP " + std::to_string(upgrade));
    }
    // The third point makes 3, which is enough to reach level 2. The builder value is then the
    // second entry, 1, and its text shows one more: "2 lvl". The sound count covers all three
    // purchases.
    h.run(R"(call UpgradeTower.BuilderUpgrade
expect UpgradeTower.builderLevel 2
expect UpgradeTower.textLevelUpgrade 2
expect store:builderLevel 2
expect store:builderXP 3
expect UpgradeTower.builder 1
expect UpgradeTower.builderText 2 lvl
expect UpgradeTower.upgradeSound 3)");
}

// The builder's row shows its experience toward the next level, and each upgrade's notice
// says what grew; the other tracks rise a level with every upgrade.
TEST_F(BuilderTest, EveryUpgradeShowsWhatGrew) {
    h.run("call UpgradeTower.RefreshText\nexpect UpgradeTower.builderXPText Experience 0/3");
    for (const char* grew : {"experience 1/3", "experience 2/3", "level 2"}) {
        h.run("call UpgradeTower.BuilderUpgrade");
        EXPECT_EQ(h.read("UpgradeTower.textUpgrade"), std::string("Builder level: ") + grew);
        h.run("call UpgradeTower.ClosePopUp");
    }
    // The total is kept when the level rises: 3 is now measured against the level 2 threshold of
    // 5, and 3 / 5 fills 0.6 of the bar.
    EXPECT_EQ(h.read("UpgradeTower.builderXPText"), "Experience 3/5");
    EXPECT_EQ(h.read("UpgradeTower.builderXPFill"), "0.6");
    h.run("set UpgradeTower.currentDamageCard 100\ncall UpgradeTower.DamageUpgrade");
    EXPECT_EQ(h.read("UpgradeTower.textUpgrade"), "Damage: level 2");
}

TEST_F(BuilderTest, ExperiencePastTwoThresholdsRaisesOneLevelPerCheck) {
    // Experience 6 is past 3 and 5 but below 8. The direct check goes from level 1 to 2, the first
    // refresh to 3, and the second refresh stops there. The value 2 is the third entry.
    h.run(R"(set UpgradeTower.builderXP 6
call UpgradeTower.CheckBuilderLevel
expect UpgradeTower.builderLevel 2
call UpgradeTower.BuilderRefresh
expect UpgradeTower.builderLevel 3
call UpgradeTower.BuilderRefresh
expect UpgradeTower.builderLevel 3
expect UpgradeTower.builder 2)");
    // Levels raised by a check are not written: only an upgrade writes them.
    EXPECT_EQ(h.read("store:builderLevel"), "missing");
}

TEST(Builder, StoredExperienceRaisesTheLevelAtStartByOneOnlyAndInMemoryOnly) {
    Harness h;
    content::XPComponent* tables = h.component<UpgradeTower>().XPComponentBuilder;
    int pastTwo = static_cast<int>(tables->GetValue("XP", 2));
    // Makes sure the stored experience reaches both the first and the second threshold; otherwise
    // ending at level 2 would not show that the start raises one level only.
    ASSERT_LE(tables->GetValue("XP", 1), pastTwo);
    h.store().setInt("builderXP", pastTwo);
    h.restart();  // a new scene: its own level-table components
    tables = h.component<UpgradeTower>().XPComponentBuilder;
    EXPECT_EQ(h.read("UpgradeTower.builderLevel"), "2");
    EXPECT_EQ(h.read("store:builderLevel"), "missing");
    // The table value counts from 0 and the text from 1, hence the added 1.
    EXPECT_EQ(h.read("UpgradeTower.builderText"), std::to_string(tables->GetInt("builder", 2) + 1) + " lvl");
}

TEST(Builder, ADieBoughtAfterABuilderLevelIsCreatedAtTheNewDieLevel) {
    Harness h;
    // One purchase gives 1 experience, which meets the first threshold, and level 2 has the value
    // 2. The new die is expected to carry that number.
    useTables(h.component<UpgradeTower>().XPComponentBuilder,
              {{"builder", {0, 2}}, {"nextLevelBuilderCard", {1}}, {"nextLevelBuilderGem", {1}}, {"XP", {1, 2}}});
    h.run(R"(call UpgradeTower.BuilderRefresh
set UpgradeTower.currentBuilderCard 1
set ResourcesController.gem 1
call UpgradeTower.BuilderUpgrade
expect UpgradeTower.builder 2
call GameController.PlaceRandomItem)");
    int dice = 0;
    // The item lands in a random cell, so all 15 are searched and the empty ones skipped.
    for (int cell = 0; cell < 15; ++cell) {
        std::string die = h.read("slot:" + std::to_string(cell));
        if (die == "empty") continue;
        ++dice;
        EXPECT_EQ(die, "2");
    }
    // Without this count, an empty board would pass the loop unnoticed.
    EXPECT_EQ(dice, 1);
}

// --- What the screen shows of each value -----------------------------------------------

struct ValueCase {
    const char* name;
    const Track* track;
    // A double because table values may be fractional; the 4.9 case depends on it.
    double value;
    const char* text;
    const char* published;  ///< the class-wide value computed from it, if any
    const char* publishedValue;
};

void PrintTo(const ValueCase& value, std::ostream* os) { *os << value.name; }

class ValueTextTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTextTest, TheValueFieldShowsWhatTheLevelGives) {
    const ValueCase& c = GetParam();
    Harness h;
    const Track& t = *c.track;
    Tables tables{{t.valueTable, {c.value}}, {t.cardTable, {5}}, {t.gemTable, {5}}};
    // No experience has been gained, so a threshold of 100 keeps the refresh from raising the
    // level away from the single entry under test.
    if (c.track == &kBuilder) tables["XP"] = {100};
    useTables(h.component<UpgradeTower>().*t.tables, std::move(tables));
    h.run(std::string("call UpgradeTower.") + t.refresh + "\ncall UpgradeTower.RefreshText");
    EXPECT_EQ(h.read(on(t.valueText)), c.text);
    // Looks at the first character: an empty name, as in the income rows, means there is no
    // computed value to check.
    if (*c.published) {
        EXPECT_EQ(h.read(on(c.published)), c.publishedValue);
    }
}

// Damage adds 5% a point: 3 gives 15% and the factor 1.15, while 4.9 is cut to 4 and gives 20%,
// not 24.5%. Attack speed takes 0.01 s a point off 1 s, so 10 gives 0.9. Income adds 10% a point,
// so 12 gives 120%. A single bullet uses the singular word.
INSTANTIATE_TEST_SUITE_P(
    Tower, ValueTextTest,
    ::testing::Values(ValueCase{"DamageThree", &kDamage, 3, "+15%", "damagePercent", "1.15"},
                      ValueCase{"DamageNone", &kDamage, 0, "+0%", "damagePercent", "1"},
                      ValueCase{"DamageTruncated", &kDamage, 4.9, "+20%", "damagePercent", "1.2"},
                      ValueCase{"AttackSpeedTen", &kAttackSpeed, 10, "0.9 s", "attackSpeedPercent", "0.9"},
                      ValueCase{"AttackSpeedFive", &kAttackSpeed, 5, "0.95 s", "attackSpeedPercent", "0.95"},
                      ValueCase{"AttackSpeedNone", &kAttackSpeed, 0, "1 s", "attackSpeedPercent", "1"},
                      ValueCase{"OneBullet", &kBullet, 1, "1 bullet", "bullet", "1"},
                      ValueCase{"ThreeBullets", &kBullet, 3, "3 bullets", "bullet", "3"},
                      ValueCase{"BuilderZero", &kBuilder, 0, "1 lvl", "builder", "0"},
                      ValueCase{"BuilderFive", &kBuilder, 5, "6 lvl", "builder", "5"},
                      ValueCase{"IncomeOne", &kIncome, 1, "+10%", "", ""},
                      ValueCase{"IncomeTwelve", &kIncome, 12, "+120%", "", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Tower, CardProgressIsCardsOverPrice) {
    Harness h;
    useSmallTables(h, kDamage);
    // Three cards against a price of 4 fill 0.75 of the bar. RefreshText is needed because setting
    // the count does not redraw it.
    h.run("set UpgradeTower.currentDamageCard 3\ncall UpgradeTower.RefreshText");
    h.run("expect UpgradeTower.damageCardText 3/4\nexpect UpgradeTower.damageFill 0.75");
}

// --- The screen and its buttons --------------------------------------------------------

TEST(Tower, TheTowerButtonOpensTheScreenAndStopsTheGameUntilItIsClosed) {
    Harness h;
    engine::Object* screen = h.scene().find("UpgradeScreen");
    // Stops the test here if the screen is not in the scene, since the pointer is used from the
    // next line on.
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf());
    pressButton(h, "TowerButton");
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(h.read("timescale"), "0");
    h.wait(2.5);  // the gem counter of the screen keeps refreshing while the game stands still
    EXPECT_EQ(h.read("ResourcesController.gemUpgradeText"), h.read("ResourcesController.gem"));
    pressButton(h, "UpgradeScreenClose");
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(h.read("timescale"), "1");
}

TEST(Tower, TheRowsUpgradeButtonBuysTheTrack) {
    Harness h;
    useSmallTables(h, kBullet);
    h.run("set UpgradeTower.currentBulletCard 4\nset ResourcesController.gem 7");
    // The screen is opened first, as a player would have to, because the row's button is on it.
    pressButton(h, "TowerButton");
    pressButton(h, "BulletUpgrade");
    // Level 2 takes the second entry of the small value table, 3, so both the count and the plural
    // text change.
    h.run("expect UpgradeTower.bulletLevel 2\nexpect UpgradeTower.bullet 3\nexpect UpgradeTower.bulletText 3 bullets");
    pressButton(h, "TowerUpgradeDoneClose");
    h.run("expect UpgradeTower.popUp false");
}

TEST(Tower, TheMarkerOnTheTowerButtonSaysSomeTrackCanBeBought) {
    Harness h;
    useSmallTables(h, kIncome);
    h.run("expect UpgradeTower.iconAlarm false");
    h.run("set UpgradeTower.currentIncomeCard 4\nset ResourcesController.gem 7\ncall UpgradeTower.RefreshIcon");
    h.run("expect UpgradeTower.iconAlarm true\nexpect UpgradeTower.iconIncome true\nexpect UpgradeTower.iconDamage false");
    engine::Object* alarm = h.scene().find("TowerAlarm");
    ASSERT_NE(alarm, nullptr);
    // Looks at the parents as well as the object itself: the marker has to be visible while the
    // tower screen is still closed.
    EXPECT_TRUE(alarm->activeInHierarchy());
}

}  // namespace
}  // namespace dw::test

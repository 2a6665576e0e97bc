/*
 * Sells upgrades for four army types, paid in cards of the type and gems, and turns the experience
 * they give into levels. type() gathers one type's fields as references, so the numbered methods
 * share one body whose writes land in the real fields: level, cards, hit points and damage in the
 * shared game state, experience and prices in this component. A purchase pays, adds experience,
 * runs refresh() for the values of the level, then redraws. Levels must be loaded before
 * refresh(), and refresh() must run before anything is drawn or judged affordable.
 */
#include "upgrades/UpgradeArmy.h"

#include "core/SaveKeys.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"
#include "upgrades/UpgradeDisplay.h"

namespace dw {

using content::WordIDs;
using namespace upgrades;

// The braces fill ArmyType by position, so each row must keep the order of that struct's fields;
// hp and damage, or the two prices, could be swapped and still compile. Any number other than 1 to
// 3 gives type 4, so the caller must keep to the range, as CanUpgradeType does.
UpgradeArmy::ArmyType UpgradeArmy::type(int number) {
    switch (number) {
        case 1:
            return {1, WordIDs::Tiger, "0.85", gameState(engine()).UpgradeArmy.army1Level, army1XP, gameState(engine()).UpgradeArmy.currentArmy1Card, gameState(engine()).UpgradeArmy.army1Hp, gameState(engine()).UpgradeArmy.army1Damage,
                    nextLevelArmy1Card, nextLevelArmy1Gem, XPComponentArmy1, army1Fill, army1LevelText,
                    army1CardText, army1XPFill, army1XPText, imageArmy1, iconArmy1};
        case 2:
            return {2, WordIDs::Serenity, "0.95", gameState(engine()).UpgradeArmy.army2Level, army2XP, gameState(engine()).UpgradeArmy.currentArmy2Card, gameState(engine()).UpgradeArmy.army2Hp, gameState(engine()).UpgradeArmy.army2Damage,
                    nextLevelArmy2Card, nextLevelArmy2Gem, XPComponentArmy2, army2Fill, army2LevelText,
                    army2CardText, army2XPFill, army2XPText, imageArmy2, iconArmy2};
        case 3:
            return {3, WordIDs::Falcon, "1", gameState(engine()).UpgradeArmy.army3Level, army3XP, gameState(engine()).UpgradeArmy.currentArmy3Card, gameState(engine()).UpgradeArmy.army3Hp, gameState(engine()).UpgradeArmy.army3Damage,
                    nextLevelArmy3Card, nextLevelArmy3Gem, XPComponentArmy3, army3Fill, army3LevelText,
                    army3CardText, army3XPFill, army3XPText, imageArmy3, iconArmy3};
        default:
            return {4, WordIDs::Prometheus, "0.9", gameState(engine()).UpgradeArmy.army4Level, army4XP, gameState(engine()).UpgradeArmy.currentArmy4Card, gameState(engine()).UpgradeArmy.army4Hp, gameState(engine()).UpgradeArmy.army4Damage,
                    nextLevelArmy4Card, nextLevelArmy4Gem, XPComponentArmy4, army4Fill, army4LevelText,
                    army4CardText, army4XPFill, army4XPText, imageArmy4, iconArmy4};
    }
}

// --- Start -------------------------------------------------------------------------

void UpgradeArmy::start() {
    // The order matters: refresh() looks values up at the loaded level, and RefreshFill and
    // RefreshIcon read the prices that refresh() sets. The prices start at 0, so drawing earlier
    // would show full card bars.
    load();
    selectArmy = 0;
    for (int number = 1; number <= kTypes; ++number) refresh(number);
    RefreshFill();
    RefreshIcon();
}

// loaded holds references, so each assignment goes into the game state or the component although
// the local itself is dropped at the end of the pass. Hit points, damage and prices are not read
// here; refresh() derives them from the level.
void UpgradeArmy::load() {
    auto& store = engine().guardedPrefs();
    for (int number = 1; number <= kTypes; ++number) {
        ArmyType loaded = type(number);
        loaded.level = keys::armyLevel.read(store, number);
        loaded.experience = keys::armyXP.read(store, number);
        loaded.cards = keys::currentArmyCard.read(store, number);
    }
}

// --- Refreshes: the level rule, then the type's values at its level --------------------

// One level per check: experience that already covers the next threshold too waits for
// the next check.
void UpgradeArmy::checkLevel(int number) {
    // Experience is a running total that a level-up does not reduce, so the thresholds count from
    // the first upgrade. With an "XP" entry of 3 at level 1, the third point brings level 2; if
    // the entry of level 2 is 5, two more points are needed.
    ArmyType checked = type(number);
    if (experienceReached(checked.tables, checked.level, checked.experience)) checked.level += 1;
}

// Moves the type up if its experience allows, then reads four values at the level that results.
// With the check after the lookups, a new level would keep the old hit points, damage and prices
// until the next refresh. A type without tables gets 0 for all four.
void UpgradeArmy::refresh(int number) {
    checkLevel(number);
    ArmyType refreshed = type(number);
    refreshed.hp = lookUp(refreshed.tables, "armyHp", refreshed.level);
    refreshed.damage = lookUp(refreshed.tables, "armyDamage", refreshed.level);
    refreshed.cardPrice = lookUp(refreshed.tables, "nextLevelArmyCard", refreshed.level);
    refreshed.gemPrice = lookUp(refreshed.tables, "nextLevelArmyGem", refreshed.level);
}

void UpgradeArmy::Army1Refresh() { refresh(1); }
void UpgradeArmy::Army2Refresh() { refresh(2); }
void UpgradeArmy::Army3Refresh() { refresh(3); }
void UpgradeArmy::Army4Refresh() { refresh(4); }
void UpgradeArmy::CheckArmy1Level() { checkLevel(1); }
void UpgradeArmy::CheckArmy2Level() { checkLevel(2); }
void UpgradeArmy::CheckArmy3Level() { checkLevel(3); }
void UpgradeArmy::CheckArmy4Level() { checkLevel(4); }

// --- Upgrades ------------------------------------------------------------------------

// A type whose prices could not be read (a broken asset) is never sold: its prices read 0.
// Asked every frame while the tutorial waits for a first upgrade: the purse is looked at
// before the tables are searched by name.
bool UpgradeArmy::canUpgrade(const ArmyType& chosen) const {
    // Level 999 can still be upgraded, level 1000 cannot. Holding exactly the price is enough: 10
    // cards against a price of 10 pass.
    return chosen.level < kLevelLimit && chosen.cards >= chosen.cardPrice && gameState(engine()).ResourcesController.gem >= chosen.gemPrice &&
           pricesKnown(chosen.tables, "nextLevelArmyCard", "nextLevelArmyGem");
}

// Buys one upgrade of the type or answers with a refusal. chosen refers to the live fields, so
// after refresh() its level and prices are already the new ones. Example: level 1, 12 cards, card
// price 10, experience 2, threshold 3, gems enough. 2 cards stay, experience becomes 3, the level
// becomes 2 and the notice names level 2.
void UpgradeArmy::upgrade(int number) {
    ArmyType chosen = type(number);
    if (!canUpgrade(chosen)) return refuse(chosen);
    play(upgradeSound);
    // Both payments must come before refresh(), which may overwrite the two prices with those of
    // the next level.
    chosen.cards -= chosen.cardPrice;
    gameState(engine()).ResourcesController.gem -= chosen.gemPrice;
    auto& store = engine().guardedPrefs();
    keys::currentArmyCard.write(store, number, chosen.cards);
    keys::Gem.write(store, gameState(engine()).ResourcesController.gem);
    chosen.experience += 1;
    // A copied number, not a reference: chosen.level moves when refresh() levels the type up, and
    // comparing the two below decides which notice is shown.
    const std::int32_t levelBefore = chosen.level;
    refresh(number);
    RefreshFill();
    showInfo(number);
    // Saved after refresh(), because only then is it settled whether the level rose.
    keys::armyLevel.write(store, number, chosen.level);
    keys::armyXP.write(store, number, chosen.experience);
    showNumber(textLevelUpgrade, chosen.level);
    showText(textUpgrade, growthText(engine(), word(engine(), chosen.name), chosen.level > levelBefore, chosen.level,
                                     chosen.experience, experienceNeeded(chosen)));
    setShown(popUp, true);
    // Gems are shared by the four types, so this purchase can put the others out of reach too; the
    // markers of all types are worked out again.
    RefreshIcon();
}

// A type at its limit with cards enough answers with notGems, like a gem shortage.
void UpgradeArmy::refuse(const ArmyType& chosen) {
    play(errorSound);
    // With cards and gems both short, only the card notice shows.
    if (chosen.cards < chosen.cardPrice)
        setShown(notCard, true);
    else
        setShown(notGems, true);
}

void UpgradeArmy::Army1Upgrade() { upgrade(1); }
void UpgradeArmy::Army2Upgrade() { upgrade(2); }
void UpgradeArmy::Army3Upgrade() { upgrade(3); }
void UpgradeArmy::Army4Upgrade() { upgrade(4); }

// With the panel closed (selection 0) nothing happens. A successful upgrade selects the
// same type again, so one press buys one upgrade.
void UpgradeArmy::ArmyUpgrade() {
    for (int number = 1; number <= kTypes; ++number)
        if (selectArmy == number) upgrade(number);
}

// --- The screen ----------------------------------------------------------------------

void UpgradeArmy::RefreshFill() {
    for (int number = 1; number <= kTypes; ++number) {
        ArmyType shown = type(number);
        showProgress(shown.fill, shown.cards, shown.cardPrice);
        showNumber(shown.levelText, shown.level);
        showCards(shown.cardText, shown.cards, shown.cardPrice);
        showExperience(engine(), shown.xpFill, shown.xpText, shown.experience, experienceNeeded(shown));
    }
}

std::int32_t UpgradeArmy::experienceNeeded(const ArmyType& shown) const {
    // Qualified because this member hides the shared function of the same name; without upgrades::
    // the call would find only the member and fail to compile.
    return upgrades::experienceNeeded(shown.tables, shown.level);
}

// Fills the one panel from the type's current values and opens it. upgrade() calls this as well,
// so a purchase through Army1Upgrade with the panel closed opens it and selects type 1. Nothing is
// looked up in the tables here, so the values must have been refreshed before.
void UpgradeArmy::showInfo(int number) {
    ArmyType shown = type(number);
    showProgress(armyFill2, shown.cards, shown.cardPrice);
    showNumber(armyLevelText2, shown.level);
    showCards(armyCardText2, shown.cards, shown.cardPrice);
    showExperience(engine(), armyXPFill2, armyXPText2, shown.experience, experienceNeeded(shown));
    showText(armyTitle, word(engine(), shown.name));
    showNumber(armyGemText, shown.gemPrice);
    showText(armyHpText, withCount(engine(), "HitPoints", shown.hp.get()));
    showText(armyDamageText, withCount(engine(), "DamagePoints", shown.damage.get()));
    showText(armyAttackSpeedText, labelWith(engine(), "ValueSeconds", shown.attackSpeedText));
    // The panel borrows the picture of the type's list entry, so the two match; if either image is
    // missing, the panel keeps the picture it had.
    if (imageArmy && shown.image) imageArmy->picture = shown.image->picture;
    selectArmy = number;
    setShown(infoPopUp, true);
}

void UpgradeArmy::InfoArmy1() { showInfo(1); }
void UpgradeArmy::InfoArmy2() { showInfo(2); }
void UpgradeArmy::InfoArmy3() { showInfo(3); }
void UpgradeArmy::InfoArmy4() { showInfo(4); }

// This screen has a marker of its own (on the army button), so it is hidden before it is
// worked out again: a marker left shown after the last affordable upgrade would mislead.
void UpgradeArmy::RefreshIcon() {
    for (int number = 1; number <= kTypes; ++number) setShown(type(number).marker, false);
    setShown(iconAlarm, false);
    for (int number = 1; number <= kTypes; ++number) {
        ArmyType each = type(number);
        if (!canUpgrade(each)) continue;
        setShown(each.marker, true);
        setShown(iconAlarm, true);
    }
}

void UpgradeArmy::NotCardClose() { setShown(notCard, false); }
void UpgradeArmy::NotGemsClose() { setShown(notGems, false); }
void UpgradeArmy::ClosePopUp() { setShown(popUp, false); }

void UpgradeArmy::InfoClose() {
    // Clearing the selection makes ArmyUpgrade do nothing until a panel is opened again.
    selectArmy = 0;
    setShown(infoPopUp, false);
}

// --- What the fights read ------------------------------------------------------------

const GuardedInt* UpgradeArmy::hitPointsOf(const UpgradeArmyState& army, std::int32_t armyType) {
    switch (armyType) {
        case 1: return &army.army1Hp;
        case 2: return &army.army2Hp;
        case 3: return &army.army3Hp;
        case 4: return &army.army4Hp;
        default: return nullptr;
    }
}

const GuardedInt* UpgradeArmy::damageOf(const UpgradeArmyState& army, std::int32_t armyType) {
    switch (armyType) {
        case 1: return &army.army1Damage;
        case 2: return &army.army2Damage;
        case 3: return &army.army3Damage;
        case 4: return &army.army4Damage;
        default: return nullptr;
    }
}

// --- What the console and the buttons reach -------------------------------------------

void UpgradeArmy::reflect(engine::Reflection& r) {
    for (int number = 1; number <= kTypes; ++number) {
        // each is a local, but its GuardedInt members are references, so the addresses handed over
        // are those of the lasting fields. For number 2 the names become army2Level,
        // currentArmy2Card and nextLevelArmy2Gem.
        ArmyType each = type(number);
        const std::string n = std::to_string(number);
        r.field("army" + n + "Level", &each.level);
        r.field("army" + n + "XP", &each.experience);
        r.field("currentArmy" + n + "Card", &each.cards);
        r.field("army" + n + "Hp", &each.hp);
        r.field("army" + n + "Damage", &each.damage);
        r.field("nextLevelArmy" + n + "Card", &each.cardPrice);
        r.field("nextLevelArmy" + n + "Gem", &each.gemPrice);
        // A level-table component prints as the asset it reads, a picture as its name.
        if (each.tables) r.field("XPComponentArmy" + n, &each.tables->asset);
        if (each.image) r.field("imageArmy" + n, &each.image->picture);
    }
    r.field("army1Fill", &army1Fill);
    r.field("army2Fill", &army2Fill);
    r.field("army3Fill", &army3Fill);
    r.field("army4Fill", &army4Fill);
    r.field("army1LevelText", &army1LevelText);
    r.field("army2LevelText", &army2LevelText);
    r.field("army3LevelText", &army3LevelText);
    r.field("army4LevelText", &army4LevelText);
    r.field("army1CardText", &army1CardText);
    r.field("army2CardText", &army2CardText);
    r.field("army3CardText", &army3CardText);
    r.field("army4CardText", &army4CardText);
    r.field("army1XPFill", &army1XPFill);
    r.field("army2XPFill", &army2XPFill);
    r.field("army3XPFill", &army3XPFill);
    r.field("army4XPFill", &army4XPFill);
    r.field("army1XPText", &army1XPText);
    r.field("army2XPText", &army2XPText);
    r.field("army3XPText", &army3XPText);
    r.field("army4XPText", &army4XPText);
    r.field("iconArmy1", &iconArmy1);
    r.field("iconArmy2", &iconArmy2);
    r.field("iconArmy3", &iconArmy3);
    r.field("iconArmy4", &iconArmy4);
    r.field("iconAlarm", &iconAlarm);
    r.field("selectArmy", &selectArmy);

    r.field("infoPopUp", &infoPopUp);
    r.field("armyTitle", &armyTitle);
    // Registered only when the image exists, since the field is a member of the image itself.
    if (imageArmy) r.field("imageArmy", &imageArmy->picture);
    r.field("armyFill2", &armyFill2);
    r.field("armyLevelText2", &armyLevelText2);
    r.field("armyCardText2", &armyCardText2);
    r.field("armyGemText", &armyGemText);
    r.field("armyXPFill2", &armyXPFill2);
    r.field("armyXPText2", &armyXPText2);
    r.field("armyHpText", &armyHpText);
    r.field("armyDamageText", &armyDamageText);
    r.field("armyAttackSpeedText", &armyAttackSpeedText);

    r.field("popUp", &popUp);
    r.field("textUpgrade", &textUpgrade);
    r.field("textLevelUpgrade", &textLevelUpgrade);
    r.field("notCard", &notCard);
    r.field("notGems", &notGems);
    r.field("upgradeSound", &upgradeSound);
    r.field("errorSound", &errorSound);

    r.operation("InfoArmy1", [this] { InfoArmy1(); });
    r.operation("InfoArmy2", [this] { InfoArmy2(); });
    r.operation("InfoArmy3", [this] { InfoArmy3(); });
    r.operation("InfoArmy4", [this] { InfoArmy4(); });
    r.operation("ArmyUpgrade", [this] { ArmyUpgrade(); });
    r.operation("Army1Upgrade", [this] { Army1Upgrade(); });
    r.operation("Army2Upgrade", [this] { Army2Upgrade(); });
    r.operation("Army3Upgrade", [this] { Army3Upgrade(); });
    r.operation("Army4Upgrade", [this] { Army4Upgrade(); });
    r.operation("Army1Refresh", [this] { Army1Refresh(); });
    r.operation("Army2Refresh", [this] { Army2Refresh(); });
    r.operation("Army3Refresh", [this] { Army3Refresh(); });
    r.operation("Army4Refresh", [this] { Army4Refresh(); });
    r.operation("CheckArmy1Level", [this] { CheckArmy1Level(); });
    r.operation("CheckArmy2Level", [this] { CheckArmy2Level(); });
    r.operation("CheckArmy3Level", [this] { CheckArmy3Level(); });
    r.operation("CheckArmy4Level", [this] { CheckArmy4Level(); });
    r.operation("RefreshFill", [this] { RefreshFill(); });
    r.operation("RefreshIcon", [this] { RefreshIcon(); });
    r.operation("NotCardClose", [this] { NotCardClose(); });
    r.operation("NotGemsClose", [this] { NotGemsClose(); });
    r.operation("ClosePopUp", [this] { ClosePopUp(); });
    r.operation("InfoClose", [this] { InfoClose(); });
}

}  // namespace dw

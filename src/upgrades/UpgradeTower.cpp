/*
 * Sells upgrades for five tower tracks, paid in cards of the track and gems, and publishes the
 * damage, attack speed, bullet and builder values in the shared game state. One table of records
 * names each track's fields, save keys, widgets and methods through pointers to members; loading,
 * buying and drawing loop over it or pick one record. Four tracks gain a level per purchase, while
 * the builder track gains experience and levels up at thresholds. Levels must be loaded before the
 * refreshes, and the refreshes must run before texts and markers are worked out.
 */
#include "upgrades/UpgradeTower.h"

#include "core/TableAssets.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"
#include "upgrades/UpgradeDisplay.h"

namespace dw {

using content::WordIDs;
using namespace upgrades;

using T = UpgradeTower;

// A record's position must equal the number of its TrackId, because track(TrackId) uses the id as
// index. The entries are filled by position, and neighbours of the same type could be swapped
// without a compile error. The pointers are to members, not into one object, so a single static
// array can serve any instance; it is built at the first call and its records stay in place
// afterwards.
const std::array<T::TrackRecord, 5>& UpgradeTower::trackRecords() {
    static const std::array<TrackRecord, 5> records{{
        {TrackId::Damage, "Damage", "damage", WordIDs::Damage, "damage", content::towerDamageTables, kDamageLimit,
         keys::damageLevel, keys::currentDamageCard, "nextLevelDamageCard", "nextLevelDamageGem", &T::damageLevel,
         &UpgradeTowerState::currentDamageCard, &T::nextLevelDamageCard, &T::nextLevelDamageGem, &T::XPComponentDamage,
         &T::damageLevelText, &T::damageCardText, &T::damageFill, &T::damageGemText, &T::damageText, &T::errorDamage,
         &T::iconDamage, &T::DamageRefresh, &T::DamageUpgrade, &T::DamagePopUpClose},
        {TrackId::AttackSpeed, "AttackSpeed", "speed", WordIDs::AttackSpeed, "speed", content::towerAttackSpeedTables,
         kAttackSpeedLimit, keys::attackSpeedLevel, keys::currentSpeedCard, "nextLevelSpeedCard", "nextLevelSpeedGem",
         &T::attackSpeedLevel, &UpgradeTowerState::currentSpeedCard, &T::nextLevelSpeedCard, &T::nextLevelSpeedGem,
         &T::XPComponentAttackSpeed, &T::speedLevelText, &T::speedCardText, &T::speedFill, &T::speedGemText,
         &T::speedText, &T::errorAttackSpeed, &T::iconAttackSpeed, &T::AttackSpeedRefresh, &T::AttackSpeedUpgrade,
         &T::AttackSpeedPopUpClose},
        {TrackId::Bullet, "Bullet", "bullet", WordIDs::Bulletpershot, "bullets", content::towerBulletTables, kBulletLimit,
         keys::bulletLevel, keys::currentBulletCard, "nextLevelBulletCard", "nextLevelBulletGem", &T::bulletLevel,
         &UpgradeTowerState::currentBulletCard, &T::nextLevelBulletCard, &T::nextLevelBulletGem, &T::XPComponentBullet,
         &T::bulletLevelText, &T::bulletCardText, &T::bulletFill, &T::bulletGemText, &T::bulletText, &T::errorBullet,
         &T::iconBullet, &T::BulletRefresh, &T::BulletUpgrade, &T::BulletPopUpClose},
        {TrackId::Builder, "Builder", "builder", WordIDs::BuilderLevel, "die0", content::towerBuilderTables, kBuilderLimit,
         keys::builderLevel, keys::currentBuilderCard, "nextLevelBuilderCard", "nextLevelBuilderGem", &T::builderLevel,
         &UpgradeTowerState::currentBuilderCard, &T::nextLevelBuilderCard, &T::nextLevelBuilderGem, &T::XPComponentBuilder,
         &T::builderLevelText, &T::builderCardText, &T::builderFill, &T::builderGemText, &T::builderText,
         &T::errorBuilder, &T::iconBuilder, &T::BuilderRefresh, &T::BuilderUpgrade, &T::BuilderPopUpClose},
        {TrackId::Income, "Income", "income", WordIDs::OfflineEarnings, "income", content::towerIncomeTables, kIncomeLimit,
         keys::incomeLevel, keys::currentIncomeCard, "nextLevelIncomeCard", "nextLevelIncomeGem", &T::incomeLevel,
         &UpgradeTowerState::currentIncomeCard, &T::nextLevelIncomeCard, &T::nextLevelIncomeGem, &T::XPComponentIncome,
         &T::incomeLevelText, &T::incomeCardText, &T::incomeFill, &T::incomeGemText, &T::incomeText, &T::errorIncome,
         &T::iconIncome, &T::IncomeRefresh, &T::IncomeUpgrade, &T::IncomePopUpClose},
    }};
    return records;
}

// Binds a record to this object: each ->* picks the member that the record points at. The cards
// are the exception, as they live in the shared tower state and not in the component.
UpgradeTower::Track UpgradeTower::track(const TrackRecord& record) {
    return {record, this->*record.level, gameState(engine()).UpgradeTower.*record.cards, this->*record.cardPrice, this->*record.gemPrice, this->*record.tables};
}

UpgradeTower::Track UpgradeTower::track(TrackId id) { return track(trackRecords()[static_cast<size_t>(id)]); }

// --- Start -------------------------------------------------------------------------

void UpgradeTower::start() {
    // Loading comes first, as each refresh looks values up at the level just read; RefreshText and
    // RefreshIcon then need those values and prices. BuilderRefresh may already raise the builder
    // level here if the saved experience covers its threshold.
    load();
    DamageRefresh();
    AttackSpeedRefresh();
    BulletRefresh();
    BuilderRefresh();
    IncomeRefresh();
    RefreshText();
    RefreshIcon();
}

void UpgradeTower::load() {
    auto& store = engine().guardedPrefs();
    for (const TrackRecord& record : trackRecords()) {
        // loaded has to refer to the real fields: it is dropped after each pass, and nothing
        // copies it back.
        Track loaded = track(record);
        loaded.level = record.levelKey.read(store);
        loaded.cards = record.cardsKey.read(store);
    }
    builderXP = keys::builderXP.read(store);
}

// --- Refreshes: the track's values for its current level -------------------------------

void UpgradeTower::DamageRefresh() {
    damage = lookUp(XPComponentDamage, "damage", damageLevel);
    // Each damage point adds 5 percent: 3 gives 3 × 5 / 100 + 1 = 1.15. BulletLevel multiplies a
    // projectile's base damage by this when it is enabled, so a base of 10 deals 11 after
    // truncation.
    gameState(engine()).UpgradeTower.damagePercent = static_cast<float>(damage.get()) * 5.0f / 100.0f + 1.0f;
    nextLevelDamageCard = lookUp(XPComponentDamage, "nextLevelDamageCard", damageLevel);
    nextLevelDamageGem = lookUp(XPComponentDamage, "nextLevelDamageGem", damageLevel);
}

void UpgradeTower::AttackSpeedRefresh() {
    attackSpeed = lookUp(XPComponentAttackSpeed, "attackSpeed", attackSpeedLevel);
    // Each point takes one hundredth off: 15 gives 15 / -100 + 1 = 0.85, and 0 leaves 1. Higher
    // table values therefore make the published figure smaller.
    gameState(engine()).UpgradeTower.attackSpeedPercent = static_cast<float>(attackSpeed.get()) / -100.0f + 1.0f;
    nextLevelSpeedCard = lookUp(XPComponentAttackSpeed, "nextLevelSpeedCard", attackSpeedLevel);
    nextLevelSpeedGem = lookUp(XPComponentAttackSpeed, "nextLevelSpeedGem", attackSpeedLevel);
}

// Without its table (a broken asset) the track would read 0 bullets and every turret would
// fall silent: it fires its one projectile instead.
void UpgradeTower::BulletRefresh() {
    gameState(engine()).UpgradeTower.bullet = hasTable(XPComponentBullet, "bullet") ? lookUp(XPComponentBullet, "bullet", bulletLevel) : 1;
    nextLevelBulletCard = lookUp(XPComponentBullet, "nextLevelBulletCard", bulletLevel);
    nextLevelBulletGem = lookUp(XPComponentBullet, "nextLevelBulletGem", bulletLevel);
}

void UpgradeTower::BuilderRefresh() {
    // The check must come first, or the builder value and prices below would be those of the level
    // just left.
    CheckBuilderLevel();
    gameState(engine()).UpgradeTower.builder = lookUp(XPComponentBuilder, "builder", builderLevel);
    nextLevelBuilderCard = lookUp(XPComponentBuilder, "nextLevelBuilderCard", builderLevel);
    nextLevelBuilderGem = lookUp(XPComponentBuilder, "nextLevelBuilderGem", builderLevel);
}

void UpgradeTower::IncomeRefresh() {
    income = lookUp(XPComponentIncome, "income", incomeLevel);
    nextLevelIncomeCard = lookUp(XPComponentIncome, "nextLevelIncomeCard", incomeLevel);
    nextLevelIncomeGem = lookUp(XPComponentIncome, "nextLevelIncomeGem", incomeLevel);
}

// One level per check: experience that already covers the next threshold too waits for
// the next check.
void UpgradeTower::CheckBuilderLevel() {
    // builderXP is not reduced by a level-up, so the thresholds are running totals: entries of 3
    // and then 5 are met at the third and the fifth point.
    if (experienceReached(XPComponentBuilder, builderLevel, builderXP)) builderLevel += 1;
}

// --- Upgrades ------------------------------------------------------------------------

void UpgradeTower::DamageUpgrade() { upgrade(TrackId::Damage); }
void UpgradeTower::AttackSpeedUpgrade() { upgrade(TrackId::AttackSpeed); }
void UpgradeTower::BulletUpgrade() { upgrade(TrackId::Bullet); }
void UpgradeTower::BuilderUpgrade() { upgrade(TrackId::Builder); }
void UpgradeTower::IncomeUpgrade() { upgrade(TrackId::Income); }

// A track whose prices could not be read (a broken asset) is never sold: its prices read 0.
// Asked every frame while the tutorial waits for a first upgrade: the purse is looked at
// before the tables are searched by name.
bool UpgradeTower::canUpgrade(const Track& track) const {
    return track.level < track.record.limit && track.cards >= track.cardPrice && gameState(engine()).ResourcesController.gem >= track.gemPrice &&
           pricesKnown(track.tables, track.record.cardTable, track.record.gemTable);
}

// Pays for one upgrade, saves cards and gems, lets the track grow, then shows the notice and works
// out the markers. When canUpgrade says no, refuse() answers and nothing is spent or saved.
void UpgradeTower::upgrade(TrackId id) {
    Track chosen = track(id);
    if (!canUpgrade(chosen)) return refuse(chosen);
    play(upgradeSound);
    // Payment must precede the growth below, whose refresh replaces the prices with those of the
    // new level.
    chosen.cards -= chosen.cardPrice;
    gameState(engine()).ResourcesController.gem -= chosen.gemPrice;
    auto& store = engine().guardedPrefs();
    chosen.record.cardsKey.write(store, chosen.cards);
    keys::Gem.write(store, gameState(engine()).ResourcesController.gem);
    const std::int32_t levelBefore = chosen.level;
    // A builder purchase gives experience, and the level moves only when a threshold is reached;
    // the other four tracks gain exactly one level each time.
    if (id == TrackId::Builder)
        gainBuilderExperience();
    else
        raiseLevel(chosen);
    announce(chosen, chosen.level > levelBefore);
    RefreshIcon();
}

void UpgradeTower::raiseLevel(Track& chosen) {
    // The level goes first, then the track's own refresh, then the texts: the refresh looks up by
    // level, and RefreshText draws what the refresh stored.
    chosen.level += 1;
    chosen.record.levelKey.write(engine().guardedPrefs(), chosen.level);
    (this->*chosen.record.refresh)();
    RefreshText();
}

// With 2 points and a threshold of 3, the new point makes BuilderRefresh raise the level by one;
// with a threshold of 4 the level stays and the notice shows 3/4. The level is saved after
// BuilderRefresh because that call may change it.
void UpgradeTower::gainBuilderExperience() {
    builderXP += 1;
    BuilderRefresh();
    RefreshText();
    auto& store = engine().guardedPrefs();
    keys::builderLevel.write(store, builderLevel);
    keys::builderXP.write(store, builderXP);
}

void UpgradeTower::announce(const Track& chosen, bool levelRose) {
    showNumber(textLevelUpgrade, chosen.level);
    // The builder's figures are passed for any track, but growthText uses them only when the level
    // did not rise, which after a purchase can be the case only for the builder.
    showText(textUpgrade, growthText(engine(), word(engine(), chosen.record.word), levelRose, chosen.level, builderXP,
                                     experienceNeeded(XPComponentBuilder, builderLevel)));
    setShown(popUp, true);
}

// A track at its limit with cards enough answers with notRes, like a gem shortage.
void UpgradeTower::refuse(const Track& chosen) {
    play(errorSound);
    // A shortage of cards is told first, with the track's own notice; a gem shortage shows only
    // once there are cards enough.
    if (chosen.cards < chosen.cardPrice)
        setShown(this->*chosen.record.notEnoughCards, true);
    else
        setShown(notRes, true);
}

// --- The screen ----------------------------------------------------------------------

std::string UpgradeTower::valueText(TrackId id) const {
    switch (id) {
        // Widened to 64 bits before multiplying, so a large value cannot overflow. A damage of 3
        // reads +15%, matching the 1.15 of DamageRefresh.
        case TrackId::Damage: return "+" + std::to_string(static_cast<long long>(damage.get()) * 5) + "%";
        case TrackId::AttackSpeed: return labelWith(engine(), "ValueSeconds", engine::formatReal(gameState(engine()).UpgradeTower.attackSpeedPercent));
        case TrackId::Bullet: return withCount(engine(), "Bullets", gameState(engine()).UpgradeTower.bullet.get());
        case TrackId::Builder:
            // One more than the stored figure is shown: a builder value of 2 reads as 3.
            return labelWith(engine(), "ValueBuilder", std::to_string(static_cast<long long>(gameState(engine()).UpgradeTower.builder.get()) + 1));
        case TrackId::Income: break;
    }
    // Income breaks out of the switch to land here, so the function returns on each path; an
    // income of 2 reads +20%.
    return "+" + std::to_string(static_cast<long long>(income.get()) * 10) + "%";
}

void UpgradeTower::refreshTexts(const Track& shown) {
    const TrackRecord& r = shown.record;
    showNumber(this->*r.levelText, shown.level);
    showCards(this->*r.cardText, shown.cards, shown.cardPrice);
    showProgress(this->*r.fill, shown.cards, shown.cardPrice);
    showNumber(this->*r.gemText, shown.gemPrice);
    showText(this->*r.valueText, valueText(r.id));
}

void UpgradeTower::RefreshText() {
    for (const TrackRecord& record : trackRecords()) refreshTexts(track(record));
    showExperience(engine(), builderXPFill, builderXPText, builderXP, experienceNeeded(XPComponentBuilder, builderLevel));
}

void UpgradeTower::RefreshIcon() {
    // The markers are hidden first because the second loop only shows them: otherwise a track that
    // the remaining gems no longer cover would keep its marker.
    for (const TrackRecord& record : trackRecords()) setShown(this->*record.marker, false);
    setShown(iconAlarm, false);
    for (const TrackRecord& record : trackRecords()) {
        if (!canUpgrade(track(record))) continue;
        setShown(this->*record.marker, true);
        setShown(iconAlarm, true);
    }
}

void UpgradeTower::ClosePopUp() { setShown(popUp, false); }
// A gem shortage and a reached limit share this one notice, whereas card shortages have a notice
// per track.
void UpgradeTower::NotResClose() { setShown(notRes, false); }
void UpgradeTower::DamagePopUpClose() { setShown(errorDamage, false); }
void UpgradeTower::AttackSpeedPopUpClose() { setShown(errorAttackSpeed, false); }
void UpgradeTower::BulletPopUpClose() { setShown(errorBullet, false); }
void UpgradeTower::BuilderPopUpClose() { setShown(errorBuilder, false); }
void UpgradeTower::IncomePopUpClose() { setShown(errorIncome, false); }

// --- What the console and the buttons reach -------------------------------------------

void UpgradeTower::reflect(engine::Reflection& r) {
    // The field names come from the save keys, so renaming a key renames its field as well.
    for (const TrackRecord& t : trackRecords()) r.field(std::string(t.levelKey.name), &(this->*t.level));
    r.field("builderXP", &builderXP);
    r.field("builderXPFill", &builderXPFill);
    r.field("builderXPText", &builderXPText);
    auto& tower = gameState(engine()).UpgradeTower;
    for (const TrackRecord& t : trackRecords()) r.field(std::string(t.cardsKey.name), &(tower.*t.cards));

    r.field("damage", &damage);
    r.field("attackSpeed", &attackSpeed);
    r.field("bullet", &gameState(engine()).UpgradeTower.bullet);
    r.field("builder", &gameState(engine()).UpgradeTower.builder);
    r.field("income", &income);
    r.field("damagePercent", &gameState(engine()).UpgradeTower.damagePercent);
    r.field("attackSpeedPercent", &gameState(engine()).UpgradeTower.attackSpeedPercent);

    for (const TrackRecord& t : trackRecords()) {
        r.field(t.cardTable, &(this->*t.cardPrice));
        r.field(t.gemTable, &(this->*t.gemPrice));
    }
    // A level-table component prints as the asset it reads.
    for (const TrackRecord& t : trackRecords())
        if (content::XPComponent* tables = this->*t.tables) r.field(std::string("XPComponent") + t.name, &tables->asset);

    for (const TrackRecord& t : trackRecords()) {
        // Widget names use a prefix of their own, which can differ from the track name: the
        // AttackSpeed track gives speedLevelText but errorAttackSpeed.
        const std::string widgets = t.widgets;
        r.field(widgets + "LevelText", &(this->*t.levelText));
        r.field(widgets + "CardText", &(this->*t.cardText));
        r.field(widgets + "Fill", &(this->*t.fill));
        r.field(widgets + "GemText", &(this->*t.gemText));
        r.field(widgets + "Text", &(this->*t.valueText));
        r.field(std::string("error") + t.name, &(this->*t.notEnoughCards));
    }
    for (const TrackRecord& t : trackRecords()) r.field(std::string("icon") + t.name, &(this->*t.marker));
    r.field("iconAlarm", &iconAlarm);

    r.field("popUp", &popUp);
    r.field("textUpgrade", &textUpgrade);
    r.field("textLevelUpgrade", &textLevelUpgrade);
    r.field("notRes", &notRes);
    r.field("upgradeSound", &upgradeSound);
    r.field("errorSound", &errorSound);

    for (const TrackRecord& t : trackRecords()) {
        const std::string name = t.name;
        // t refers to a record in the static array, not to a loop copy, so the reference stays
        // valid after the loop; the captured this must still be alive when an operation runs. The
        // name Damage yields DamageUpgrade, DamageRefresh and DamagePopUpClose.
        r.operation(name + "Upgrade", [this, &t] { (this->*t.upgrade)(); });
        r.operation(name + "Refresh", [this, &t] { (this->*t.refresh)(); });
        r.operation(name + "PopUpClose", [this, &t] { (this->*t.closeNotice)(); });
    }
    r.operation("RefreshText", [this] { RefreshText(); });
    r.operation("RefreshIcon", [this] { RefreshIcon(); });
    r.operation("CheckBuilderLevel", [this] { CheckBuilderLevel(); });
    r.operation("ClosePopUp", [this] { ClosePopUp(); });
    r.operation("NotResClose", [this] { NotResClose(); });
}

}  // namespace dw

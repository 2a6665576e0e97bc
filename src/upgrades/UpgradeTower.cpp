#include "upgrades/UpgradeTower.h"

#include "platform/content/XPComponent.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"
#include "upgrades/UpgradeDisplay.h"

namespace dw {

using content::WordIDs;
using namespace upgrades;

UpgradeTower::Track UpgradeTower::track(TrackId id) {
    switch (id) {
        case TrackId::Damage:
            return {id, WordIDs::Damage, keys::damageLevel, keys::currentDamageCard, kDamageLimit, XPComponentDamage,
                    "nextLevelDamageCard", "nextLevelDamageGem", damageLevel,
                    currentDamageCard, nextLevelDamageCard, nextLevelDamageGem, damageLevelText, damageCardText,
                    damageFill, damageGemText, damageText, errorDamage, iconDamage};
        case TrackId::AttackSpeed:
            return {id, WordIDs::AttackSpeed, keys::attackSpeedLevel, keys::currentSpeedCard, kAttackSpeedLimit,
                    XPComponentAttackSpeed, "nextLevelSpeedCard", "nextLevelSpeedGem", attackSpeedLevel, currentSpeedCard, nextLevelSpeedCard, nextLevelSpeedGem, speedLevelText,
                    speedCardText, speedFill, speedGemText, speedText, errorAttackSpeed, iconAttackSpeed};
        case TrackId::Bullet:
            return {id, WordIDs::Bulletpershot, keys::bulletLevel, keys::currentBulletCard, kBulletLimit, XPComponentBullet,
                    "nextLevelBulletCard", "nextLevelBulletGem", bulletLevel,
                    currentBulletCard, nextLevelBulletCard, nextLevelBulletGem, bulletLevelText, bulletCardText,
                    bulletFill, bulletGemText, bulletText, errorBullet, iconBullet};
        case TrackId::Builder:
            return {id, WordIDs::BuilderLevel, keys::builderLevel, keys::currentBuilderCard, kBuilderLimit, XPComponentBuilder,
                    "nextLevelBuilderCard", "nextLevelBuilderGem", builderLevel,
                    currentBuilderCard, nextLevelBuilderCard, nextLevelBuilderGem, builderLevelText, builderCardText,
                    builderFill, builderGemText, builderText, errorBuilder, iconBuilder};
        case TrackId::Income:
            break;
    }
    return {TrackId::Income, WordIDs::OfflineEarnings, keys::incomeLevel, keys::currentIncomeCard, kIncomeLimit, XPComponentIncome,
            "nextLevelIncomeCard", "nextLevelIncomeGem", incomeLevel,
            currentIncomeCard, nextLevelIncomeCard, nextLevelIncomeGem, incomeLevelText, incomeCardText, incomeFill,
            incomeGemText, incomeText, errorIncome, iconIncome};
}

std::array<UpgradeTower::Track, 5> UpgradeTower::tracks() {
    return {track(TrackId::Damage), track(TrackId::AttackSpeed), track(TrackId::Bullet), track(TrackId::Builder),
            track(TrackId::Income)};
}

// --- Start -------------------------------------------------------------------------

void UpgradeTower::start() {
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
    damageLevel = keys::damageLevel.read(store);
    currentDamageCard = keys::currentDamageCard.read(store);
    attackSpeedLevel = keys::attackSpeedLevel.read(store);
    currentSpeedCard = keys::currentSpeedCard.read(store);
    bulletLevel = keys::bulletLevel.read(store);
    currentBulletCard = keys::currentBulletCard.read(store);
    builderLevel = keys::builderLevel.read(store);
    builderXP = keys::builderXP.read(store);
    currentBuilderCard = keys::currentBuilderCard.read(store);
    incomeLevel = keys::incomeLevel.read(store);
    currentIncomeCard = keys::currentIncomeCard.read(store);
}

// --- Refreshes: the track's values for its current level -------------------------------

void UpgradeTower::DamageRefresh() {
    damage = lookUp(XPComponentDamage, "damage", damageLevel);
    damagePercent = static_cast<float>(damage.get()) * 5.0f / 100.0f + 1.0f;
    nextLevelDamageCard = lookUp(XPComponentDamage, "nextLevelDamageCard", damageLevel);
    nextLevelDamageGem = lookUp(XPComponentDamage, "nextLevelDamageGem", damageLevel);
}

void UpgradeTower::AttackSpeedRefresh() {
    attackSpeed = lookUp(XPComponentAttackSpeed, "attackSpeed", attackSpeedLevel);
    attackSpeedPercent = static_cast<float>(attackSpeed.get()) / -100.0f + 1.0f;
    nextLevelSpeedCard = lookUp(XPComponentAttackSpeed, "nextLevelSpeedCard", attackSpeedLevel);
    nextLevelSpeedGem = lookUp(XPComponentAttackSpeed, "nextLevelSpeedGem", attackSpeedLevel);
}

// Without its table (a broken asset) the track would read 0 bullets and every turret would
// fall silent: it fires its one projectile instead.
void UpgradeTower::BulletRefresh() {
    bullet = hasTable(XPComponentBullet, "bullet") ? lookUp(XPComponentBullet, "bullet", bulletLevel) : 1;
    nextLevelBulletCard = lookUp(XPComponentBullet, "nextLevelBulletCard", bulletLevel);
    nextLevelBulletGem = lookUp(XPComponentBullet, "nextLevelBulletGem", bulletLevel);
}

void UpgradeTower::BuilderRefresh() {
    CheckBuilderLevel();
    builder = lookUp(XPComponentBuilder, "builder", builderLevel);
    nextLevelBuilderCard = lookUp(XPComponentBuilder, "nextLevelBuilderCard", builderLevel);
    nextLevelBuilderGem = lookUp(XPComponentBuilder, "nextLevelBuilderGem", builderLevel);
}

void UpgradeTower::IncomeRefresh() {
    income = lookUp(XPComponentIncome, "income", incomeLevel);
    nextLevelIncomeCard = lookUp(XPComponentIncome, "nextLevelIncomeCard", incomeLevel);
    nextLevelIncomeGem = lookUp(XPComponentIncome, "nextLevelIncomeGem", incomeLevel);
}

void UpgradeTower::refresh(TrackId id) {
    switch (id) {
        case TrackId::Damage: return DamageRefresh();
        case TrackId::AttackSpeed: return AttackSpeedRefresh();
        case TrackId::Bullet: return BulletRefresh();
        case TrackId::Builder: return BuilderRefresh();
        case TrackId::Income: return IncomeRefresh();
    }
}

// One level per check: experience that already covers the next threshold too waits for
// the next check.
void UpgradeTower::CheckBuilderLevel() {
    if (experienceReached(XPComponentBuilder, builderLevel, builderXP)) builderLevel += 1;
}

// --- Upgrades ------------------------------------------------------------------------

void UpgradeTower::DamageUpgrade() { upgrade(TrackId::Damage); }
void UpgradeTower::AttackSpeedUpgrade() { upgrade(TrackId::AttackSpeed); }
void UpgradeTower::BulletUpgrade() { upgrade(TrackId::Bullet); }
void UpgradeTower::BuilderUpgrade() { upgrade(TrackId::Builder); }
void UpgradeTower::IncomeUpgrade() { upgrade(TrackId::Income); }

// A track whose prices could not be read (a broken asset) is never sold: its prices read 0.
bool UpgradeTower::canUpgrade(const Track& track) {
    return pricesKnown(track.tables, track.cardTable, track.gemTable) && track.level < track.limit && track.cards >= track.cardPrice &&
           ResourcesControllerState::gem >= track.gemPrice;
}

void UpgradeTower::upgrade(TrackId id) {
    Track chosen = track(id);
    if (!canUpgrade(chosen)) return refuse(chosen);
    play(upgradeSound);
    chosen.cards -= chosen.cardPrice;
    ResourcesControllerState::gem -= chosen.gemPrice;
    auto& store = engine().guardedPrefs();
    chosen.cardsKey.write(store, chosen.cards);
    keys::Gem.write(store, ResourcesControllerState::gem);
    if (id == TrackId::Builder)
        gainBuilderExperience();
    else
        raiseLevel(chosen);
    announce(chosen);
    RefreshIcon();
}

void UpgradeTower::raiseLevel(Track& chosen) {
    chosen.level += 1;
    chosen.levelKey.write(engine().guardedPrefs(), chosen.level);
    refresh(chosen.id);
    RefreshText();
}

void UpgradeTower::gainBuilderExperience() {
    builderXP += 1;
    BuilderRefresh();
    RefreshText();
    auto& store = engine().guardedPrefs();
    keys::builderLevel.write(store, builderLevel);
    keys::builderXP.write(store, builderXP);
}

void UpgradeTower::announce(const Track& chosen) {
    showNumber(textLevelUpgrade, chosen.level);
    showText(textUpgrade, word(engine(), chosen.name));
    setShown(popUp, true);
}

// A track at its limit with cards enough answers with notRes, like a gem shortage.
void UpgradeTower::refuse(const Track& chosen) {
    play(errorSound);
    if (chosen.cards < chosen.cardPrice)
        setShown(chosen.notEnoughCards, true);
    else
        setShown(notRes, true);
}

// --- The screen ----------------------------------------------------------------------

std::string UpgradeTower::valueText(TrackId id) const {
    switch (id) {
        case TrackId::Damage: return "+" + std::to_string(static_cast<long long>(damage.get()) * 5) + "%";
        case TrackId::AttackSpeed: return labelWith(engine(), "ValueSeconds", engine::formatReal(attackSpeedPercent));
        case TrackId::Bullet: return labelWith(engine(), "ValueBullets", std::to_string(bullet.get()));
        case TrackId::Builder:
            return labelWith(engine(), "ValueBuilder", std::to_string(static_cast<long long>(builder.get()) + 1));
        case TrackId::Income: break;
    }
    return "+" + std::to_string(static_cast<long long>(income.get()) * 10) + "%";
}

void UpgradeTower::refreshTexts(const Track& shown) {
    showNumber(shown.levelText, shown.level);
    showCards(shown.cardText, shown.cards, shown.cardPrice);
    showProgress(shown.fill, shown.cards, shown.cardPrice);
    showNumber(shown.gemText, shown.gemPrice);
    showText(shown.valueText, valueText(shown.id));
}

void UpgradeTower::RefreshText() {
    for (const Track& shown : tracks()) refreshTexts(shown);
}

void UpgradeTower::RefreshIcon() {
    auto all = tracks();
    for (const Track& each : all) setShown(each.marker, false);
    setShown(iconAlarm, false);
    for (const Track& each : all) {
        if (!canUpgrade(each)) continue;
        setShown(each.marker, true);
        setShown(iconAlarm, true);
    }
}

void UpgradeTower::ClosePopUp() { setShown(popUp, false); }
void UpgradeTower::NotResClose() { setShown(notRes, false); }
void UpgradeTower::DamagePopUpClose() { setShown(errorDamage, false); }
void UpgradeTower::AttackSpeedPopUpClose() { setShown(errorAttackSpeed, false); }
void UpgradeTower::BulletPopUpClose() { setShown(errorBullet, false); }
void UpgradeTower::BuilderPopUpClose() { setShown(errorBuilder, false); }
void UpgradeTower::IncomePopUpClose() { setShown(errorIncome, false); }

// --- What the console and the buttons reach -------------------------------------------

void UpgradeTower::reflect(engine::Reflection& r) {
    r.field("damageLevel", &damageLevel);
    r.field("attackSpeedLevel", &attackSpeedLevel);
    r.field("bulletLevel", &bulletLevel);
    r.field("builderLevel", &builderLevel);
    r.field("incomeLevel", &incomeLevel);
    r.field("builderXP", &builderXP);

    r.field("currentDamageCard", &currentDamageCard);
    r.field("currentSpeedCard", &currentSpeedCard);
    r.field("currentBulletCard", &currentBulletCard);
    r.field("currentBuilderCard", &currentBuilderCard);
    r.field("currentIncomeCard", &currentIncomeCard);

    r.field("damage", &damage);
    r.field("attackSpeed", &attackSpeed);
    r.field("bullet", &bullet);
    r.field("builder", &builder);
    r.field("income", &income);
    r.field("damagePercent", &damagePercent);
    r.field("attackSpeedPercent", &attackSpeedPercent);

    r.field("nextLevelDamageCard", &nextLevelDamageCard);
    r.field("nextLevelDamageGem", &nextLevelDamageGem);
    r.field("nextLevelSpeedCard", &nextLevelSpeedCard);
    r.field("nextLevelSpeedGem", &nextLevelSpeedGem);
    r.field("nextLevelBulletCard", &nextLevelBulletCard);
    r.field("nextLevelBulletGem", &nextLevelBulletGem);
    r.field("nextLevelBuilderCard", &nextLevelBuilderCard);
    r.field("nextLevelBuilderGem", &nextLevelBuilderGem);
    r.field("nextLevelIncomeCard", &nextLevelIncomeCard);
    r.field("nextLevelIncomeGem", &nextLevelIncomeGem);

    // A level-table component prints as the asset it reads.
    auto tables = [&r](const char* name, content::XPComponent* component) {
        if (component) r.field(name, &component->asset);
    };
    tables("XPComponentDamage", XPComponentDamage);
    tables("XPComponentAttackSpeed", XPComponentAttackSpeed);
    tables("XPComponentBullet", XPComponentBullet);
    tables("XPComponentBuilder", XPComponentBuilder);
    tables("XPComponentIncome", XPComponentIncome);

    r.field("damageLevelText", &damageLevelText);
    r.field("damageCardText", &damageCardText);
    r.field("damageFill", &damageFill);
    r.field("damageGemText", &damageGemText);
    r.field("damageText", &damageText);
    r.field("errorDamage", &errorDamage);
    r.field("speedLevelText", &speedLevelText);
    r.field("speedCardText", &speedCardText);
    r.field("speedFill", &speedFill);
    r.field("speedGemText", &speedGemText);
    r.field("speedText", &speedText);
    r.field("errorAttackSpeed", &errorAttackSpeed);
    r.field("bulletLevelText", &bulletLevelText);
    r.field("bulletCardText", &bulletCardText);
    r.field("bulletFill", &bulletFill);
    r.field("bulletGemText", &bulletGemText);
    r.field("bulletText", &bulletText);
    r.field("errorBullet", &errorBullet);
    r.field("builderLevelText", &builderLevelText);
    r.field("builderCardText", &builderCardText);
    r.field("builderFill", &builderFill);
    r.field("builderGemText", &builderGemText);
    r.field("builderText", &builderText);
    r.field("errorBuilder", &errorBuilder);
    r.field("incomeLevelText", &incomeLevelText);
    r.field("incomeCardText", &incomeCardText);
    r.field("incomeFill", &incomeFill);
    r.field("incomeGemText", &incomeGemText);
    r.field("incomeText", &incomeText);
    r.field("errorIncome", &errorIncome);

    r.field("iconDamage", &iconDamage);
    r.field("iconAttackSpeed", &iconAttackSpeed);
    r.field("iconBullet", &iconBullet);
    r.field("iconBuilder", &iconBuilder);
    r.field("iconIncome", &iconIncome);
    r.field("iconAlarm", &iconAlarm);

    r.field("popUp", &popUp);
    r.field("textUpgrade", &textUpgrade);
    r.field("textLevelUpgrade", &textLevelUpgrade);
    r.field("notRes", &notRes);
    r.field("upgradeSound", &upgradeSound);
    r.field("errorSound", &errorSound);

    r.operation("DamageUpgrade", [this] { DamageUpgrade(); });
    r.operation("AttackSpeedUpgrade", [this] { AttackSpeedUpgrade(); });
    r.operation("BulletUpgrade", [this] { BulletUpgrade(); });
    r.operation("BuilderUpgrade", [this] { BuilderUpgrade(); });
    r.operation("IncomeUpgrade", [this] { IncomeUpgrade(); });
    r.operation("DamageRefresh", [this] { DamageRefresh(); });
    r.operation("AttackSpeedRefresh", [this] { AttackSpeedRefresh(); });
    r.operation("BulletRefresh", [this] { BulletRefresh(); });
    r.operation("BuilderRefresh", [this] { BuilderRefresh(); });
    r.operation("IncomeRefresh", [this] { IncomeRefresh(); });
    r.operation("RefreshText", [this] { RefreshText(); });
    r.operation("RefreshIcon", [this] { RefreshIcon(); });
    r.operation("CheckBuilderLevel", [this] { CheckBuilderLevel(); });
    r.operation("ClosePopUp", [this] { ClosePopUp(); });
    r.operation("NotResClose", [this] { NotResClose(); });
    r.operation("DamagePopUpClose", [this] { DamagePopUpClose(); });
    r.operation("AttackSpeedPopUpClose", [this] { AttackSpeedPopUpClose(); });
    r.operation("BulletPopUpClose", [this] { BulletPopUpClose(); });
    r.operation("BuilderPopUpClose", [this] { BuilderPopUpClose(); });
    r.operation("IncomePopUpClose", [this] { IncomePopUpClose(); });
}

}  // namespace dw

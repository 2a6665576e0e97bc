#pragma once
// The tower upgrade screen and the model behind it: five tracks (damage, attack speed,
// bullets per shot, builder level, income), each with a level that starts at 1, bought
// with cards of the track and gems. What a level gives and what the next upgrade costs
// come from the track's level tables. The builder track collects one point of experience
// per upgrade and levels up when the experience reaches its level's threshold.
//
// Published for the rest of the game (class-wide, see UpgradeTowerState): the damage
// multiplier and the seconds between two shots of every turret, the bullets per shot,
// and the die level of bought dice. They are 0 until this screen has started once.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/GameState.h"
#include "core/SaveKeys.h"
#include "platform/content/WordIDs.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class AudioSource;
class Slider;
class Text;
}  // namespace engine
namespace content {
class XPComponent;
}

class UpgradeTower : public engine::Component {
    DW_COMPONENT(UpgradeTower)
public:
    // A track may be upgraded while its level is below its limit.
    static constexpr std::int32_t kDamageLimit = 1000;
    static constexpr std::int32_t kAttackSpeedLimit = 100;
    static constexpr std::int32_t kBulletLimit = 10;
    static constexpr std::int32_t kBuilderLimit = 100;
    static constexpr std::int32_t kIncomeLimit = 1000;

    // Levels, counted from 1, and the builder's experience (builder upgrades bought in all).
    GuardedInt damageLevel{1}, attackSpeedLevel{1}, bulletLevel{1}, builderLevel{1}, incomeLevel{1};
    GuardedInt builderXP{0};

    // Looked up for the current levels: damage steps of 5 %, hundredths of a second off
    // the shot interval, income steps of 10 %.
    GuardedInt damage{0}, attackSpeed{0}, income{0};
    // What the next upgrade of each track costs.
    GuardedInt nextLevelDamageCard{0}, nextLevelDamageGem{0};
    GuardedInt nextLevelSpeedCard{0}, nextLevelSpeedGem{0};
    GuardedInt nextLevelBulletCard{0}, nextLevelBulletGem{0};
    GuardedInt nextLevelBuilderCard{0}, nextLevelBuilderGem{0};
    GuardedInt nextLevelIncomeCard{0}, nextLevelIncomeGem{0};

    // Level tables of the tracks (valid while the scene lives).
    content::XPComponent* XPComponentDamage = nullptr;
    content::XPComponent* XPComponentAttackSpeed = nullptr;
    content::XPComponent* XPComponentBullet = nullptr;
    content::XPComponent* XPComponentBuilder = nullptr;
    content::XPComponent* XPComponentIncome = nullptr;

    // The screen, per track: level, cards against price, card progress, gem price, value,
    // and the pop-up that says the track's cards are short.
    engine::Text *damageLevelText = nullptr, *damageCardText = nullptr, *damageGemText = nullptr, *damageText = nullptr;
    engine::Text *speedLevelText = nullptr, *speedCardText = nullptr, *speedGemText = nullptr, *speedText = nullptr;
    engine::Text *bulletLevelText = nullptr, *bulletCardText = nullptr, *bulletGemText = nullptr, *bulletText = nullptr;
    engine::Text *builderLevelText = nullptr, *builderCardText = nullptr, *builderGemText = nullptr,
                 *builderText = nullptr;
    engine::Text *incomeLevelText = nullptr, *incomeCardText = nullptr, *incomeGemText = nullptr, *incomeText = nullptr;
    engine::Slider *damageFill = nullptr, *speedFill = nullptr, *bulletFill = nullptr, *builderFill = nullptr,
                   *incomeFill = nullptr;
    // The builder's experience toward its next level: a bar and "Experience 3/10".
    engine::Slider* builderXPFill = nullptr;
    engine::Text* builderXPText = nullptr;
    engine::Object *errorDamage = nullptr, *errorAttackSpeed = nullptr, *errorBullet = nullptr, *errorBuilder = nullptr,
                   *errorIncome = nullptr;

    // Markers: this track can be upgraded now; some track can.
    engine::Object *iconDamage = nullptr, *iconAttackSpeed = nullptr, *iconBullet = nullptr, *iconBuilder = nullptr,
                   *iconIncome = nullptr, *iconAlarm = nullptr;

    engine::Object* popUp = nullptr;  ///< the upgrade-done pop-up
    engine::Text* textUpgrade = nullptr;
    engine::Text* textLevelUpgrade = nullptr;
    engine::Object* notRes = nullptr;  ///< gems short or the track at its limit
    engine::AudioSource* upgradeSound = nullptr;
    engine::AudioSource* errorSound = nullptr;

    void DamageUpgrade();
    void AttackSpeedUpgrade();
    void BulletUpgrade();
    void BuilderUpgrade();
    void IncomeUpgrade();

    void DamageRefresh();
    void AttackSpeedRefresh();
    void BulletRefresh();
    void BuilderRefresh();
    void IncomeRefresh();

    void RefreshText();
    void RefreshIcon();

    void ClosePopUp();
    void NotResClose();  ///< the close button of notRes
    void DamagePopUpClose();
    void AttackSpeedPopUpClose();
    void BulletPopUpClose();
    void BuilderPopUpClose();
    void IncomePopUpClose();

    void start() override;
    void reflect(engine::Reflection& r) override;

    enum class TrackId {
        Damage,
        AttackSpeed,
        Bullet,
        Builder,
        Income
    };

    /// One track, described once: the keys, tables and limit of its rule, where its state
    /// and its widgets are, and the names the console, the buttons and the screen know
    /// them by. Its console names are its keys and table names, and these patterns:
    /// `name` "AttackSpeed" gives AttackSpeedUpgrade, AttackSpeedRefresh,
    /// AttackSpeedPopUpClose, errorAttackSpeed, iconAttackSpeed and XPComponentAttackSpeed;
    /// `widgets` "speed" gives speedLevelText, speedCardText, speedFill, speedGemText and
    /// speedText.
    struct TrackRecord {
        TrackId id;
        const char* name;
        const char* widgets;
        content::WordIDs word;  ///< the track's name for the player
        const char* picture;    ///< shown on the track's row of the screen
        std::string_view asset;
        std::int32_t limit;
        keys::IntKey levelKey;
        keys::IntKey cardsKey;
        const char* cardTable;  ///< the card price's table, also the price's field name
        const char* gemTable;   ///< the gem price's table, also the price's field name

        GuardedInt UpgradeTower::*level;
        GuardedInt UpgradeTowerState::*cards;  ///< in the game state, so chests can grant cards
        GuardedInt UpgradeTower::*cardPrice;
        GuardedInt UpgradeTower::*gemPrice;
        content::XPComponent* UpgradeTower::*tables;
        engine::Text* UpgradeTower::*levelText;
        engine::Text* UpgradeTower::*cardText;
        engine::Slider* UpgradeTower::*fill;
        engine::Text* UpgradeTower::*gemText;
        engine::Text* UpgradeTower::*valueText;
        engine::Object* UpgradeTower::*notEnoughCards;
        engine::Object* UpgradeTower::*marker;
        void (UpgradeTower::*refresh)();
        void (UpgradeTower::*upgrade)();
        void (UpgradeTower::*closeNotice)();
    };
    /// The five tracks in screen order.
    static const std::array<TrackRecord, 5>& trackRecords();

    /// True when the track's upgrade can be bought now (cards and gems enough, below its limit).
    bool CanUpgrade(TrackId id) { return canUpgrade(track(id)); }

private:
    /// One track's record with this screen's state.
    struct Track {
        const TrackRecord& record;
        GuardedInt& level;
        GuardedInt& cards;
        GuardedInt& cardPrice;
        GuardedInt& gemPrice;
        content::XPComponent* tables;
    };
    Track track(const TrackRecord& record);
    Track track(TrackId id);

    void load();
    void upgrade(TrackId id);
    void refuse(const Track& track);
    void raiseLevel(Track& track);
    void gainBuilderExperience();
    void announce(const Track& track, bool levelRose);
    void refreshTexts(const Track& track);
    std::string valueText(TrackId id) const;
    bool canUpgrade(const Track& track) const;
    void CheckBuilderLevel();
};

}  // namespace dw

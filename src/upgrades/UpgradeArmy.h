#pragma once
// The army upgrade screen and the model behind it: four unit types (1 Tiger, 2 Serenity,
// 3 Falcon, 4 Prometheus), each with a level that starts at 1 and gives the type's hit
// points and damage per hit. Every upgrade costs cards of the type and gems and gives the
// type one point of experience; the type levels up when its experience reaches its
// level's threshold, at most one level per check. The list shows the four types; the
// information panel shows the selected one, from which an upgrade is bought.
//
// Published for the fights (class-wide, see UpgradeArmyState): each type's level, hit
// points and damage. Hit points and damage are 0 until this screen has started once.
#include <array>
#include <cstdint>
#include <string>

#include "core/GameState.h"
#include "platform/content/WordIDs.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class AudioSource;
class Image;
class Slider;
class Text;
}  // namespace engine
namespace content {
class XPComponent;
}

class UpgradeArmy : public engine::Component {
    DW_COMPONENT(UpgradeArmy)
public:
    static constexpr int kTypes = 4;
    static constexpr std::int32_t kLevelLimit = 1000;  ///< a type may be upgraded while below this

    GuardedInt army1XP{0}, army2XP{0}, army3XP{0}, army4XP{0};  ///< upgrades bought in all, never reset
    GuardedInt nextLevelArmy1Card{0}, nextLevelArmy2Card{0}, nextLevelArmy3Card{0}, nextLevelArmy4Card{0};
    GuardedInt nextLevelArmy1Gem{0}, nextLevelArmy2Gem{0}, nextLevelArmy3Gem{0}, nextLevelArmy4Gem{0};
    GuardedInt selectArmy{0};  ///< the type on the information panel, 1 to 4; 0 while it is closed

    // Level tables of the types (valid while the scene lives).
    content::XPComponent *XPComponentArmy1 = nullptr, *XPComponentArmy2 = nullptr, *XPComponentArmy3 = nullptr,
                         *XPComponentArmy4 = nullptr;

    // The list: per type its card progress, level, cards against price, picture and marker.
    engine::Slider *army1Fill = nullptr, *army2Fill = nullptr, *army3Fill = nullptr, *army4Fill = nullptr;
    engine::Text *army1LevelText = nullptr, *army2LevelText = nullptr, *army3LevelText = nullptr,
                 *army4LevelText = nullptr;
    engine::Text *army1CardText = nullptr, *army2CardText = nullptr, *army3CardText = nullptr,
                 *army4CardText = nullptr;
    // Per type its experience toward the next level: a bar and "Experience 3/10".
    engine::Slider *army1XPFill = nullptr, *army2XPFill = nullptr, *army3XPFill = nullptr, *army4XPFill = nullptr;
    engine::Text *army1XPText = nullptr, *army2XPText = nullptr, *army3XPText = nullptr, *army4XPText = nullptr;
    engine::Image *imageArmy1 = nullptr, *imageArmy2 = nullptr, *imageArmy3 = nullptr, *imageArmy4 = nullptr;
    engine::Object *iconArmy1 = nullptr, *iconArmy2 = nullptr, *iconArmy3 = nullptr, *iconArmy4 = nullptr;
    engine::Object* iconAlarm = nullptr;  ///< some type can be upgraded now

    // The information panel of the selected type.
    engine::Object* infoPopUp = nullptr;
    engine::Text* armyTitle = nullptr;
    engine::Image* imageArmy = nullptr;
    engine::Slider* armyFill2 = nullptr;
    engine::Text *armyLevelText2 = nullptr, *armyCardText2 = nullptr, *armyGemText = nullptr;
    engine::Slider* armyXPFill2 = nullptr;
    engine::Text* armyXPText2 = nullptr;
    engine::Text *armyHpText = nullptr, *armyDamageText = nullptr, *armyAttackSpeedText = nullptr;

    engine::Object* popUp = nullptr;  ///< the upgrade-done pop-up
    engine::Text* textUpgrade = nullptr;
    engine::Text* textLevelUpgrade = nullptr;
    engine::Object* notCard = nullptr;
    engine::Object* notGems = nullptr;  ///< gems short or the type at its limit
    engine::AudioSource* upgradeSound = nullptr;
    engine::AudioSource* errorSound = nullptr;

    void InfoArmy1();
    void InfoArmy2();
    void InfoArmy3();
    void InfoArmy4();
    void ArmyUpgrade();
    void Army1Upgrade();
    void Army2Upgrade();
    void Army3Upgrade();
    void Army4Upgrade();
    void Army1Refresh();
    void Army2Refresh();
    void Army3Refresh();
    void Army4Refresh();
    void RefreshFill();
    void RefreshIcon();
    void NotCardClose();
    void NotGemsClose();  ///< the close button of notGems
    void ClosePopUp();    ///< the close button of popUp
    void InfoClose();

    void start() override;
    void reflect(engine::Reflection& r) override;

    /// Hit points of a unit of `armyType` at the type's level; none outside types 1 to 4.
    static const GuardedInt* hitPointsOf(const UpgradeArmyState& army, std::int32_t armyType);
    /// Damage per hit of a unit of `armyType` at the type's level; none outside types 1 to 4.
    static const GuardedInt* damageOf(const UpgradeArmyState& army, std::int32_t armyType);

    /// True when the selected type's upgrade can be bought now; false with no type selected.
    bool CanUpgradeSelected() {
        return selectArmy.get() >= 1 && selectArmy.get() <= kTypes && canUpgrade(type(selectArmy.get()));
    }
    /// True when type `number`'s upgrade (1 to 4) can be bought now.
    bool CanUpgradeType(int number) { return number >= 1 && number <= kTypes && canUpgrade(type(number)); }

private:
    /// One type's fields, seen together.
    struct ArmyType {
        int number;  ///< 1 to 4
        content::WordIDs name;
        const char* attackSpeedText;  ///< seconds between attacks, shown on the panel only
        GuardedInt& level;
        GuardedInt& experience;
        GuardedInt& cards;
        GuardedInt& hp;
        GuardedInt& damage;
        GuardedInt& cardPrice;
        GuardedInt& gemPrice;
        content::XPComponent* tables;
        engine::Slider* fill;
        engine::Text* levelText;
        engine::Text* cardText;
        engine::Slider* xpFill;
        engine::Text* xpText;
        engine::Image* image;
        engine::Object* marker;
    };
    ArmyType type(int number);

    void load();
    void refresh(int number);
    void checkLevel(int number);
    void upgrade(int number);
    void refuse(const ArmyType& chosen);
    void showInfo(int number);
    std::int32_t experienceNeeded(const ArmyType& shown) const;
    bool canUpgrade(const ArmyType& chosen) const;
    void CheckArmy1Level();
    void CheckArmy2Level();
    void CheckArmy3Level();
    void CheckArmy4Level();
};

}  // namespace dw

// The tower and army upgrade screens of the main scene. Both are opened from buttons in the
// bottom row of the HUD, left of the buy button, through a PopUpOpen (which stops the game while a screen is open)
// and closed by the screen's own close button. The components behind them sit on an
// object that is always active, so their starts run with the scene's, before the board
// restores the saved dice: a saved die's weapon is enabled with the upgraded values.
#include <array>
#include <string>

#include "core/PopUpOpen.h"
#include "core/ResourcesController.h"
#include "core/TableAssets.h"
#include "platform/content/Localisation.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Engine.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "upgrades/ArmyLevel.h"
#include "upgrades/UpgradeArmy.h"
#include "upgrades/UpgradeTower.h"

namespace dw::scenes {

namespace {

using content::WordIDs;

constexpr Color kScreenColor{20, 24, 40, 255};
constexpr Color kRowColor{34, 40, 64, 255};
constexpr float kSmall = 20;
constexpr float kNormal = 24;
constexpr Color kExperienceColor{150, 110, 230, 255};

/// An experience bar with its numbers written over it.
void makeExperienceBar(Scene& scene, Object& parent, const std::string& name, Rect rect, engine::Slider*& fill,
                       engine::Text*& text) {
    // `fill` and `text` are references to the caller's pointers, so the new bar and its numbers
    // land directly in the upgrade component's fields. The text takes the same rectangle as the
    // bar and is made after it.
    fill = &makeSlider(scene, &parent, name + "XPFill", rect);
    fill->fill = kExperienceColor;
    text = &makeText(scene, &parent, name + "XPText", rect, "", 16);
}

// Looks a word up by its id, where label() takes a text key. Without a localisation service the
// id's own name is shown, so a screen can still be built.
std::string wordOf(Scene& scene, WordIDs id) {
    if (const content::Localisation* words = scene.engine().services().localisation) return words->text(id);
    return std::string{content::wordName(id)};
}

// Puts a table component on its own child object of `owner`, so one owner can hold several of
// them, told apart by object name. The scene keeps the object; the caller only stores the pointer.
content::XPComponent* makeTables(Scene& scene, Object& owner, std::string name, std::string asset) {
    auto& tables = scene.createObject(std::move(name), &owner).addComponent<content::XPComponent>();
    tables.asset = std::move(asset);
    return &tables;
}

// The marker starts inactive. The returned pointer goes into the upgrade component, which needs it
// to switch the star on and off.
Object* makeMarker(Scene& scene, Object* parent, std::string name, Rect rect) {
    Object& marker = makeImage(scene, parent, std::move(name), rect, "star").object();
    marker.setActive(false);
    return &marker;
}

/// A pop-up box with a title, on the pop-up stack (so nothing beneath can be pressed). Starts hidden.
Object& makeModal(Scene& scene, std::string name, Rect box, std::string title) {
    return makePopUp(scene, std::move(name), box, std::move(title));
}

void addLine(Scene& scene, Object& modal, std::string name, Rect rect, std::string text) {
    makeText(scene, &modal, std::move(name), rect, std::move(text), kNormal);
}

/// A notice of two lines with an OK button bound to `close` on `screen`.
Object& makeNotice(Scene& scene, const std::string& name, std::string title, std::string line1, std::string line2,
                   std::string close, Object& screen) {
    // The parts are placed for this fixed box, y 360 to 610: lines at 430 and 466, the button from
    // 530 to 590. Despite its name, `screen` must be the object carrying the component that
    // `close` names; the callers here pass the controllers object, not a visible screen.
    Object& notice = makeModal(scene, name, {70, 360, 400, 250}, std::move(title));
    addLine(scene, notice, name + "Line1", {70, 430, 400, 34}, std::move(line1));
    addLine(scene, notice, name + "Line2", {70, 466, 400, 34}, std::move(line2));
    auto& ok = makeButton(scene, &notice, name + "Close", {190, 530, 160, 60}, label(scene, "OK"), std::move(close), &screen);
    joinPopUps(notice, &ok).fadesAfter(kNoticeSeconds + 0.6f);  // two lines to read
    return notice;
}

/// A square HUD button with a picture and a caption whose PopUpOpen opens `screen`; the
/// screen's close button closes it again.
Object& makeOpenButton(Scene& scene, MainSceneParts& parts, const std::string& name, Rect rect, std::string caption,
                       std::string picture, Object& screen, engine::AudioSource* click) {
    auto& button = makeButton(scene, parts.hud, name, rect, "", "PopUpOpen.OpenMenu");
    Object& opener = button.object();
    // The button's target is its own object, which does not exist until makeButton returns, so it
    // is set here instead of being passed in. PopUpOpen is added to that same object below, where
    // "PopUpOpen.OpenMenu" looks for it.
    button.target = &opener;
    makeImage(scene, &opener, name + "Picture", {rect.x + rect.w / 2 - 18, rect.y + 6, 36, 36}, std::move(picture));
    makeText(scene, &opener, name + "Caption", {rect.x, rect.y + 42, rect.w, 24}, std::move(caption), 18);
    auto& open = opener.addComponent<PopUpOpen>();
    open.menu = &screen;
    open.closeSound = click;
    // The close button lies on the screen but calls the PopUpOpen on the HUD button, so the
    // component that opened the screen also closes it. Call this once per screen: a second call
    // would put another close button of the same name in the same place.
    joinPopUps(screen, &makeButton(scene, &screen, screen.name() + "Close", {190, 868, 160, 60}, label(scene, "Close"),
                                   "PopUpOpen.CloseMenu", &opener));
    return opener;
}

// --- The tower screen ----------------------------------------------------------------

using TowerTrack = UpgradeTower::TrackRecord;

/// One track: picture, name, level, value, card progress, and the upgrade button with its gem price.
void buildTowerRow(Scene& scene, Object& screen, UpgradeTower& tower, const TowerTrack& row, float top) {
    // Child positions are canvas coordinates, not offsets within the row, which is why `top` is
    // added to each y below.
    Object& panel = makePanel(scene, &screen, std::string(row.name) + "Row", {12, top, 516, 124}, kRowColor).object();
    const std::string name = row.name;
    makeImage(scene, &panel, name + "Picture", {24, top + 14, 64, 64}, row.picture);
    makeText(scene, &panel, name + "Name", {100, top + 8, 270, 34}, wordOf(scene, row.word), kNormal,
             engine::Text::Align::Left);
    makeText(scene, &panel, name + "LevelLabel", {100, top + 46, 92, 28}, label(scene, "Level"), kSmall, engine::Text::Align::Left);
    // The track record holds pointers to members of UpgradeTower, and `tower.*row.levelText` is
    // the field this track uses. One function can thus fill the fields of whichever track it is
    // given. A record that named another track's field would overwrite that track's pointer.
    tower.*row.levelText = &makeText(scene, &panel, name + "LevelText", {196, top + 44, 44, 30}, "1", kNormal,
                                     engine::Text::Align::Left);
    tower.*row.valueText = &makeText(scene, &panel, name + "ValueText", {244, top + 44, 128, 30}, "", kNormal,
                                     engine::Text::Align::Left);
    // The builder levels up by experience: its cards and its experience share the line.
    const bool byExperience = row.id == UpgradeTower::TrackId::Builder;
    // Both layouts end at x 364. An ordinary track has one bar of 264 from x 100; the builder's
    // card bar covers 100 to 230, and its experience bar follows from 236 to 364.
    const Rect cards{100, top + 84, byExperience ? 130.0f : 264.0f, 28};
    tower.*row.fill = &makeSlider(scene, &panel, name + "Fill", cards);
    tower.*row.cardText = &makeText(scene, &panel, name + "CardText", cards, "0/0", kSmall);
    if (byExperience) makeExperienceBar(scene, panel, name, {236, top + 84, 128, 28}, tower.builderXPFill, tower.builderXPText);

    // The operation is put together from the record's name: "UpgradeTower.", the name, then
    // "Upgrade". Renaming a track therefore also changes the operation its button calls, and the
    // one its card notice calls on closing.
    auto& upgrade = makeButton(scene, &panel, name + "Upgrade", {380, top + 14, 136, 96}, "",
                               std::string("UpgradeTower.") + row.name + "Upgrade", &tower.object());
    upgrade.color = kClaimColor;
    // The id is copied into the closure, so the check does not depend on `row` after this function
    // returns. The tower is held by reference and must live as long as the button.
    upgrade.availableWhen = [&tower, id = row.id] { return tower.CanUpgrade(id); };
    makeText(scene, &upgrade.object(), name + "UpgradeLabel", {380, top + 22, 136, 32}, label(scene, "Upgrade"), kNormal);
    makeImage(scene, &upgrade.object(), name + "GemIcon", {400, top + 66, 28, 28}, "gem");
    tower.*row.gemText = &makeText(scene, &upgrade.object(), name + "GemText", {432, top + 62, 80, 34}, "0", kNormal,
                                   engine::Text::Align::Left);
    // Made last and hung on the row, not on the button, whose upper right corner it overlaps: the
    // star covers x 494 to 522 while the button ends at 516.
    tower.*row.marker = makeMarker(scene, &panel, name + "Marker", {494, top + 4, 28, 28});
}

void buildTowerPopUps(Scene& scene, UpgradeTower& tower) {
    Object& done = makeModal(scene, "TowerUpgradeDone", {70, 340, 400, 290}, label(scene, "Upgraded"));
    // The name and level texts start empty; one pop-up serves the whole tower, so they have to be
    // filled for the track just upgraded.
    tower.textUpgrade = &makeText(scene, &done, "TowerUpgradeName", {70, 410, 400, 40}, "", kNormal);
    makeText(scene, &done, "TowerUpgradeLevelLabel", {70, 456, 400, 30}, label(scene, "Level"), kSmall);
    tower.textLevelUpgrade = &makeText(scene, &done, "TowerUpgradeLevel", {70, 486, 400, 50}, "", 40);
    joinPopUps(done, &makeButton(scene, &done, "TowerUpgradeDoneClose", {190, 552, 160, 60}, label(scene, "OK"),
                                 "UpgradeTower.ClosePopUp", &tower.object()));
    tower.popUp = &done;

    // One notice stands for two refusals, too few gems or a track already at its highest level,
    // and its two lines name both.
    tower.notRes = &makeNotice(scene, "TowerNotEnoughGems", label(scene, "CantUpgrade"), label(scene, "NotEnoughGemsLine"), label(scene, "OrHighestLevel"),
                               "UpgradeTower.NotResClose", tower.object());
    // Missing cards get a notice per track, because the first line has the track's own word put
    // into it. The pointer goes back through the record, as with the row's fields.
    for (const TowerTrack& row : UpgradeTower::trackRecords())
        tower.*row.notEnoughCards =
            &makeNotice(scene, std::string("NotEnough") + row.name + "Cards", label(scene, "NotEnoughCards"),
                        content::withValue(label(scene, "WinTrackCards"), wordOf(scene, row.word)), label(scene, "FromChests"),
                        std::string("UpgradeTower.") + row.name + "PopUpClose", tower.object());
}

// Unlike the army screen, this one is not created here: parts.upgradeScreen must already be set,
// since it is dereferenced without a check. The table components hang under `controllers` and not
// under the screen, so they do not depend on the screen being open.
void buildTowerScreen(Scene& scene, MainSceneParts& parts, Object& controllers, UpgradeTower& tower) {
    const auto& tracks = UpgradeTower::trackRecords();
    for (const TowerTrack& track : tracks)
        tower.*track.tables = makeTables(scene, controllers, std::string("XPComponent") + track.name, std::string{track.asset});
    Object& screen = *parts.upgradeScreen;
    if (auto* panel = screen.getComponent<engine::Panel>()) panel->color = kScreenColor;  // the board does not show through
    makeText(scene, &screen, "TowerTitle", {20, 76, 300, 44}, label(scene, "Tower"), 34, engine::Text::Align::Left);
    makeImage(scene, &screen, "TowerGemIcon", {344, 82, 32, 32}, "gem");
    // Rows are 124 tall and start 136 apart, leaving 12 between them: the first covers y 132 to
    // 256, the second starts at 268. Five fit, ending at 800; a sixth would run from 812 to 936
    // and overlap the close button at 868.
    for (size_t i = 0; i < tracks.size(); ++i) buildTowerRow(scene, screen, tower, tracks[i], 132 + static_cast<float>(i) * 136);
}

// --- The army screen -----------------------------------------------------------------

struct ArmyCard {
    WordIDs word;
    // This and the members below are pointers to members, not to objects. They say which field of
    // an UpgradeArmy belongs to the type, so the table can be constant and exist before any scene
    // does.
    engine::Slider* UpgradeArmy::*fill;
    engine::Text* UpgradeArmy::*levelText;
    engine::Text* UpgradeArmy::*cardText;
    engine::Slider* UpgradeArmy::*xpFill;
    engine::Text* UpgradeArmy::*xpText;
    engine::Image* UpgradeArmy::*image;
    Object* UpgradeArmy::*marker;
    // Filled by buildArmyScreen before the cards are made; the card builder itself does not use
    // it.
    content::XPComponent* UpgradeArmy::*tables;
};

// The order matters: entry 0 is type 1, and the same number picks the picture, the table asset and
// the InfoArmy operation. Swapping two entries would put one type's name and fields on the other's
// card.
const std::array<ArmyCard, 4> kArmyCards{{
    {WordIDs::Tiger, &UpgradeArmy::army1Fill, &UpgradeArmy::army1LevelText, &UpgradeArmy::army1CardText,
     &UpgradeArmy::army1XPFill, &UpgradeArmy::army1XPText, &UpgradeArmy::imageArmy1, &UpgradeArmy::iconArmy1, &UpgradeArmy::XPComponentArmy1},
    {WordIDs::Serenity, &UpgradeArmy::army2Fill, &UpgradeArmy::army2LevelText, &UpgradeArmy::army2CardText,
     &UpgradeArmy::army2XPFill, &UpgradeArmy::army2XPText, &UpgradeArmy::imageArmy2, &UpgradeArmy::iconArmy2, &UpgradeArmy::XPComponentArmy2},
    {WordIDs::Falcon, &UpgradeArmy::army3Fill, &UpgradeArmy::army3LevelText, &UpgradeArmy::army3CardText,
     &UpgradeArmy::army3XPFill, &UpgradeArmy::army3XPText, &UpgradeArmy::imageArmy3, &UpgradeArmy::iconArmy3, &UpgradeArmy::XPComponentArmy3},
    {WordIDs::Prometheus, &UpgradeArmy::army4Fill, &UpgradeArmy::army4LevelText, &UpgradeArmy::army4CardText,
     &UpgradeArmy::army4XPFill, &UpgradeArmy::army4XPText, &UpgradeArmy::imageArmy4, &UpgradeArmy::iconArmy4, &UpgradeArmy::XPComponentArmy4},
}};

// For example, 3 gives "army3". The cards, the information panel and the level strip share this
// naming.
std::string armyPicture(int number) { return "army" + std::to_string(number); }

/// One type on the list: a card whose press opens the type's information panel.
void buildArmyCard(Scene& scene, Object& screen, UpgradeArmy& army, int number, float x, float y) {
    // `number` counts from 1 and must be 1 to 4, as it is turned into an index without a check.
    const ArmyCard& card = kArmyCards[static_cast<size_t>(number - 1)];
    const std::string name = "Army" + std::to_string(number);
    // The whole card is one button. Card 2 is named Army2Card and calls UpgradeArmy.InfoArmy2, so
    // the type travels in the operation's name and not as an argument. Nothing is bought here;
    // that happens in the panel the press opens.
    auto& button = makeButton(scene, &screen, name + "Card", {x, y, 240, 320}, "",
                              "UpgradeArmy.InfoArmy" + std::to_string(number), &army.object());
    button.color = kRowColor;
    Object& face = button.object();
    army.*card.image = &makeImage(scene, &face, name + "Picture", {x + 60, y + 12, 120, 120}, armyPicture(number));
    makeText(scene, &face, name + "Name", {x, y + 140, 240, 36}, wordOf(scene, card.word), 28);
    makeText(scene, &face, name + "LevelLabel", {x + 20, y + 184, 110, 30}, label(scene, "Level"), kSmall, engine::Text::Align::Right);
    army.*card.levelText = &makeText(scene, &face, name + "LevelText", {x + 138, y + 182, 80, 32}, "1", kNormal,
                                     engine::Text::Align::Left);
    // The bar and the card count share one rectangle, with the count made second so that it is
    // written over the bar. Change both together.
    army.*card.fill = &makeSlider(scene, &face, name + "Fill", {x + 20, y + 226, 200, 30});
    army.*card.cardText = &makeText(scene, &face, name + "CardText", {x + 20, y + 226, 200, 30}, "0/0", kSmall);
    // Passes the two member pointers themselves by reference, so the helper sets this type's
    // experience fields.
    makeExperienceBar(scene, face, name, {x + 20, y + 262, 200, 22}, army.*card.xpFill, army.*card.xpText);
    makeText(scene, &face, name + "Hint", {x, y + 290, 240, 24}, label(scene, "TapForDetails"), 16);
    army.*card.marker = makeMarker(scene, &face, name + "Marker", {x + 206, y + 6, 28, 28});
}

// `value` is a reference to the caller's pointer and receives the text on the right. The parameter
// `label` hides the label() function here, so callers look the word up first and pass the finished
// text.
void addStat(Scene& scene, Object& panel, const std::string& name, float y, std::string label, engine::Text*& value) {
    makeText(scene, &panel, name + "Label", {90, y, 200, 34}, std::move(label), kNormal, engine::Text::Align::Left);
    value = &makeText(scene, &panel, name + "Text", {290, y, 160, 34}, "", kNormal, engine::Text::Align::Right);
}

/// The selected type's panel, from which its upgrade is bought.
void buildArmyInfo(Scene& scene, UpgradeArmy& army) {
    // One panel serves the four types, so its contents are only starting values. The box gets an
    // empty title because the type's name has a text of its own, armyTitle, which can change with
    // the selection.
    Object& info = makeModal(scene, "ArmyInfo", {30, 130, 480, 640}, "");
    army.infoPopUp = &info;
    army.armyTitle = &makeText(scene, &info, "ArmyInfoName", {30, 146, 480, 44}, "", 34);
    army.imageArmy = &makeImage(scene, &info, "ArmyInfoPicture", {180, 200, 180, 180}, armyPicture(1));
    makeText(scene, &info, "ArmyInfoLevelLabel", {90, 394, 170, 32}, label(scene, "Level"), kNormal, engine::Text::Align::Right);
    army.armyLevelText2 = &makeText(scene, &info, "ArmyInfoLevel", {270, 392, 120, 34}, "1", 28, engine::Text::Align::Left);
    army.armyFill2 = &makeSlider(scene, &info, "ArmyInfoFill", {90, 438, 360, 32});
    army.armyCardText2 = &makeText(scene, &info, "ArmyInfoCards", {90, 438, 360, 32}, "0/0", kSmall);
    makeExperienceBar(scene, info, "ArmyInfo", {90, 478, 360, 26}, army.armyXPFill2, army.armyXPText2);
    // The three lines are 38 apart. The last one ends at y 624, just above the two buttons that
    // start at 640, so a fourth would not fit without moving them.
    addStat(scene, info, "ArmyInfoHp", 514, label(scene, "Health"), army.armyHpText);
    addStat(scene, info, "ArmyInfoDamage", 552, wordOf(scene, WordIDs::Damage), army.armyDamageText);
    addStat(scene, info, "ArmyInfoAttackSpeed", 590, wordOf(scene, WordIDs::AttackSpeed), army.armyAttackSpeedText);

    auto& upgrade = makeButton(scene, &info, "ArmyInfoUpgrade", {70, 640, 250, 100}, "", "UpgradeArmy.ArmyUpgrade",
                               &army.object());
    upgrade.color = kClaimColor;
    // Asks about the selected type instead of a fixed one, as the tower rows do, because this
    // single button buys for whichever type the panel shows.
    upgrade.availableWhen = [&army] { return army.CanUpgradeSelected(); };
    makeText(scene, &upgrade.object(), "ArmyInfoUpgradeLabel", {70, 650, 250, 34}, label(scene, "Upgrade"), 28);
    makeImage(scene, &upgrade.object(), "ArmyInfoGemIcon", {140, 696, 30, 30}, "gem");
    army.armyGemText = &makeText(scene, &upgrade.object(), "ArmyInfoGemText", {176, 692, 120, 36}, "0", 28,
                                 engine::Text::Align::Left);
    joinPopUps(info, &makeButton(scene, &info, "ArmyInfoClose", {340, 640, 130, 100}, label(scene, "Close"), "UpgradeArmy.InfoClose",
                                 &army.object()));
}

/// The four army levels, shown afresh each time the upgrade-done pop-up opens.
void buildArmyLevels(Scene& scene, Object& parent, float top) {
    // The strip is a child of the pop-up with its own ArmyLevel component, so it is active only
    // while the pop-up is.
    Object& strip = scene.createObject("ArmyLevels", &parent);
    auto& levels = strip.addComponent<ArmyLevel>();
    // Entry 0 is type 1's text, matching the `number - 1` index in the loop below.
    engine::Text* ArmyLevel::*const texts[4] = {&ArmyLevel::army1LevelText, &ArmyLevel::army2LevelText,
                                                &ArmyLevel::army3LevelText, &ArmyLevel::army4LevelText};
    makeText(scene, &strip, "ArmyLevelsLabel", {50, top, 440, 28}, label(scene, "ArmyLevels"), kSmall);
    for (int number = 1; number <= 4; ++number) {
        // The columns start at 72, 176, 280 and 384. Each takes 96 pixels, a 36 picture and then
        // the level from 40 on, so the last ends at 480, inside the pop-up's right edge at 490.
        float x = 72 + static_cast<float>(number - 1) * 104;
        const std::string name = "ArmyLevel" + std::to_string(number);
        makeImage(scene, &strip, name + "Picture", {x, top + 34, 36, 36}, armyPicture(number));
        levels.*texts[number - 1] =
            &makeText(scene, &strip, name + "Text", {x + 40, top + 34, 56, 36}, "1", 28, engine::Text::Align::Left);
    }
}

void buildArmyPopUps(Scene& scene, UpgradeArmy& army) {
    Object& done = makeModal(scene, "ArmyUpgradeDone", {50, 290, 440, 380}, label(scene, "Upgraded"));
    army.textUpgrade = &makeText(scene, &done, "ArmyUpgradeName", {50, 356, 440, 40}, "", 26);
    makeText(scene, &done, "ArmyUpgradeLevelLabel", {50, 400, 440, 30}, label(scene, "Level"), kSmall);
    army.textLevelUpgrade = &makeText(scene, &done, "ArmyUpgradeLevel", {50, 428, 440, 50}, "", 40);
    // The strip fills y 490 to 560, between the level above it, which ends at 478, and the OK
    // button at 590.
    buildArmyLevels(scene, done, 490);
    joinPopUps(done, &makeButton(scene, &done, "ArmyUpgradeDoneClose", {190, 590, 160, 60}, label(scene, "OK"),
                                 "UpgradeArmy.ClosePopUp", &army.object()));
    army.popUp = &done;

    // A single card notice does for the four types, since its text names no type; the tower has
    // one per track. Too few gems and the highest level again share a notice.
    army.notCard = &makeNotice(scene, "ArmyNotEnoughCards", label(scene, "NotEnoughCards"), label(scene, "WinUnitCards"),
                               label(scene, "FromChests"), "UpgradeArmy.NotCardClose", army.object());
    army.notGems = &makeNotice(scene, "ArmyNotEnoughGems", label(scene, "CantUpgrade"), label(scene, "NotEnoughGemsLine"), label(scene, "OrHighestLevel"),
                               "UpgradeArmy.NotGemsClose", army.object());
}

Object& buildArmyScreen(Scene& scene, Object& controllers, UpgradeArmy& army) {
    for (int number = 1; number <= 4; ++number)
        army.*kArmyCards[static_cast<size_t>(number - 1)].tables =
            makeTables(scene, controllers, "XPComponentArmy" + std::to_string(number), content::armyTables(number));
    // Has no parent and reaches from y 64 to 960. It is returned so that buildUpgradeScreens can
    // tie it to its HUD button, which also adds the close button.
    Object& screen = makePanel(scene, nullptr, "ArmyScreen", {0, 64, 540, 896}, kScreenColor).object();
    makeText(scene, &screen, "ArmyTitle", {20, 76, 300, 44}, label(scene, "Army"), 34, engine::Text::Align::Left);
    for (int number = 1; number <= 4; ++number) {
        // Two columns of two: odd numbers on the left, even on the right, with 1 and 2 above 3 and
        // 4. The cards are 320 tall, so the rows cover y 140 to 460 and 484 to 804, clear of the
        // close button at 868.
        float x = number % 2 == 1 ? 20.0f : 280.0f;
        float y = number <= 2 ? 140.0f : 484.0f;
        buildArmyCard(scene, screen, army, number, x, y);
    }
    // Starts hidden, after its contents are in place; the PopUpOpen on the army button shows it.
    screen.setActive(false);
    return screen;
}

}  // namespace

// Needs parts.hud and parts.upgradeScreen to be set. It has to run before buildTutorial, which
// searches the scene for the UpgradeTower and UpgradeArmy components and for the buttons named
// TowerButton and ArmyButton. If they are not there yet, its checks for an affordable upgrade stay
// false and the stuck hint gets no button to point to.
void buildUpgradeScreens(Scene& scene, MainSceneParts& parts) {
    Object& controllers = scene.createObject("Upgrades");
    auto& tower = controllers.addComponent<UpgradeTower>();
    auto& army = controllers.addComponent<UpgradeArmy>();
    // Both components share the same sound source, as do the error sound and the click of the two
    // openers.
    tower.upgradeSound = army.upgradeSound = &makeSound(scene, "upgrade");
    tower.errorSound = army.errorSound = &makeSound(scene, "error");
    engine::AudioSource* click = &makeSound(scene, "click");

    buildTowerScreen(scene, parts, controllers, tower);
    Object& armyScreen = buildArmyScreen(scene, controllers, army);
    // Pop-ups come after the screens so they are drawn over them.
    buildArmyInfo(scene, army);
    buildTowerPopUps(scene, tower);
    buildArmyPopUps(scene, army);

    // Beside the buy button: the bottom row of cells reaches down to y 860, and a button
    // over a cell would take the presses meant for the die on it.
    Object& towerButton = makeOpenButton(scene, parts, "TowerButton", {6, 872, 78, 76}, label(scene, "Tower"), "wall",
                                         *parts.upgradeScreen, click);
    Object& armyButton =
        makeOpenButton(scene, parts, "ArmyButton", {88, 872, 78, 76}, label(scene, "Army"), "army1", armyScreen, click);
    // These stars hang on the HUD buttons and are separate from the markers on the rows and cards,
    // so they can show while the screens are closed. The tower's covers x 62 to 88 and y 866 to
    // 892, standing out 4 to the right of its button and 6 above it.
    tower.iconAlarm = makeMarker(scene, &towerButton, "TowerAlarm", {62, 866, 26, 26});
    army.iconAlarm = makeMarker(scene, &armyButton, "ArmyAlarm", {144, 866, 26, 26});
}

}  // namespace dw::scenes

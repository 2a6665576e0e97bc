// The settings panel of the main scene and the gear at the right end of the top bar that
// opens it: sound, full screen and language, each a button that shows the choice as it stands.
#include "core/PopUpOpen.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "services/SettingsPanel.h"

namespace dw::scenes {

namespace {
// Canvas pixels: the panel covers x 45 to 495 and y 230 to 730. The rows below are placed in the
// same canvas coordinates, not relative to this box, so moving it means moving their positions
// too.
constexpr Rect kPanel{45, 230, 450, 500};
constexpr float kNameX = 70, kNameWidth = 220;
constexpr float kChoiceX = 300, kChoiceWidth = 170, kRowHeight = 56;

/// A row's name on the left and its on/off button on the right.
engine::Button& flagRow(Scene& scene, Object& panel, const std::string& name, float y, const std::string& operation, Object& holder) {
    // `name` serves twice: as the key into the word lists and as part of the object names. "Sound"
    // gives the objects SettingsSoundName and SettingsSound.
    makeText(scene, &panel, "Settings" + name + "Name", {kNameX, y, kNameWidth, kRowHeight}, label(scene, name), 28, engine::Text::Align::Left);
    return makeButton(scene, &panel, "Settings" + name, {kChoiceX, y, kChoiceWidth, kRowHeight}, "", "SettingsPanel." + operation, &holder);
}
}  // namespace

void buildSettings(Scene& scene, MainSceneParts& parts) {
    Object& holder = scene.createObject("Settings");
    auto& settings = holder.addComponent<SettingsPanel>();
    auto& opener = holder.addComponent<PopUpOpen>();
    Object& panel = makePopUp(scene, "SettingsPanel", kPanel, label(scene, "Settings"));
    opener.menu = &panel;
    opener.closeSound = &makeSound(scene, "click");
    // The gear and the close button call SettingsPanel rather than PopUpOpen directly, so the
    // component needs this pointer to reach the opener.
    settings.opener = &opener;
    settings.onText = label(scene, "On");
    settings.offText = label(scene, "Off");

    settings.soundButton = &flagRow(scene, panel, "Sound", 310, "ToggleSound", holder);
    settings.fullScreenButton = &flagRow(scene, panel, "FullScreen", 384, "ToggleFullScreen", holder);
    makeText(scene, &panel, "SettingsLanguageName", {kNameX, 460, 400, 44}, label(scene, "Language"), 28, engine::Text::Align::Left);
    // The three language buttons are 130 wide with 10 between them (65, 205, 345). The last ends
    // at 475, which leaves the same 20 pixels to the panel's edge as on the left.
    settings.englishButton = &makeButton(scene, &panel, "SettingsEnglish", {65, 510, 130, kRowHeight}, label(scene, "LanguageEnglish"),
                                         "SettingsPanel.English", &holder);
    settings.russianButton = &makeButton(scene, &panel, "SettingsRussian", {205, 510, 130, kRowHeight}, label(scene, "LanguageRussian"),
                                         "SettingsPanel.Russian", &holder);
    settings.systemButton = &makeButton(scene, &panel, "SettingsSystem", {345, 510, 130, kRowHeight}, label(scene, "LanguageSystem"),
                                        "SettingsPanel.SystemLanguage", &holder);
    makeText(scene, &panel, "SettingsKeys", {65, 590, 410, 36}, label(scene, "SettingsKeys"), 20).color = {180, 180, 200, 255};
    joinPopUps(panel, &makeButton(scene, &panel, "SettingsClose", {190, 648, 160, 60}, label(scene, "Close"), "SettingsPanel.Close", &holder));
    // Comes after the button pointers and the on and off words are set. Until then the two on/off
    // buttons have only the empty caption flagRow gave them.
    settings.Refresh();

    const Rect gear{488, 6, 46, 46};
    auto& open = makeButton(scene, parts.hud, "SettingsButton", gear, "", "SettingsPanel.Open", &holder);
    open.color = {44, 50, 76, 255};
    makeImage(scene, &open.object(), "SettingsButtonPicture", {gear.x + 5, gear.y + 5, gear.w - 10, gear.h - 10}, "gear");
}

}  // namespace dw::scenes

/*
 * Passes the player's choices to the preferences service and redraws the buttons from what that
 * service then reports, so the panel holds no copy of the settings. Opening and closing go through
 * the PopUpOpen component. A language change that alters the words in use reloads the scene; a
 * flag in the run state outlives the reload and makes start() of the new panel open it again.
 */
#include "services/SettingsPanel.h"

#include "core/PopUpOpen.h"
#include "platform/content/Localisation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunState.h"
#include "platform/engine/Widgets.h"
#include "platform/services/Preferences.h"

namespace dw {

namespace {
constexpr engine::Color kChosenColor{60, 110, 200, 255};
constexpr engine::Color kOnColor{40, 150, 70, 255};
constexpr engine::Color kOtherColor{52, 58, 84, 255};

/// Whether the panel is to open again over the scene built anew in another language.
struct SettingsPanelReopens {
    bool reopens = false;
};

// The label and the colour both carry the state, so the two are set together from the same flag.
void showFlag(engine::Button* button, bool on, const std::string& onText, const std::string& offText) {
    if (!button) return;
    button->label = on ? onText : offText;
    button->color = on ? kOnColor : kOtherColor;
}

void showChosen(engine::Button* button, bool chosen) {
    if (button) button->color = chosen ? kChosenColor : kOtherColor;
}
}  // namespace

services::Preferences* SettingsPanel::preferences() const { return engine().services().preferences; }

// Asks for activity in the whole hierarchy, so a menu under a hidden parent does not count as
// shown.
bool SettingsPanel::shown() const { return opener && opener->menu && opener->menu->activeInHierarchy(); }

void SettingsPanel::Open() {
    if (opener) opener->OpenMenu();
    // The buttons are not redrawn while the panel is hidden, so opening it has to catch up with
    // changes made meanwhile.
    Refresh();
}

void SettingsPanel::Close() {
    if (opener) opener->CloseMenu();
}

void SettingsPanel::ToggleSound() {
    if (auto* p = preferences()) SetSound(!p->sound());
}

void SettingsPanel::ToggleFullScreen() {
    if (auto* p = preferences()) SetFullScreen(!p->fullScreen());
}

void SettingsPanel::SetSound(bool on) {
    if (auto* p = preferences()) p->setSound(on);
    // Redraws from the service's value and not from the argument, so the button shows what was
    // really kept.
    Refresh();
}

void SettingsPanel::SetFullScreen(bool on) {
    if (auto* p = preferences()) p->setFullScreen(on);
    Refresh();
}

// The screens' words were put in place as the scene was built: a new language builds it again.
void SettingsPanel::ChooseLanguage(const std::string& code) {
    services::Preferences* p = preferences();
    // The system's language is stored as an empty choice, so "system" and "" mean the same from
    // here on. An unknown code such as "de" returns below before anything is changed.
    const std::string choice = code == "system" ? "" : code;
    if (!p || (choice != "en" && choice != "ru" && !choice.empty())) return;
    p->setLanguage(choice);
    Refresh();
    content::Localisation* words = engine().services().localisation;
    if (!words) return;
    const std::string before = words->language();
    words->setLanguage(choice.empty() ? content::systemLanguage() : choice);
    // The choice and the language in use can differ: picking "system" while its language is
    // already in use stores the new choice but needs no reload.
    if (words->language() == before) return;
    // Set before the reload, as the panel that reads it belongs to the scene built next.
    engine().runState().get<SettingsPanelReopens>().reopens = true;
    engine().loadScene(scene().name());
}

void SettingsPanel::Refresh() {
    const services::Preferences* p = preferences();
    if (!p) return;
    showFlag(soundButton, p->sound(), onText, offText);
    showFlag(fullScreenButton, p->fullScreen(), onText, offText);
    // These three tests exclude each other, so at most one language button is highlighted.
    showChosen(englishButton, p->language() == "en");
    showChosen(russianButton, p->language() == "ru");
    showChosen(systemButton, p->language().empty());
}

void SettingsPanel::start() {
    auto& reopen = engine().runState().get<SettingsPanelReopens>();
    if (!reopen.reopens) return;
    // Used up before opening, so a later start of the scene for another reason leaves the panel
    // closed.
    reopen.reopens = false;
    Open();
}

void SettingsPanel::update() {
    if (shown()) Refresh();
}

void SettingsPanel::reflect(engine::Reflection& r) {
    r.operation("Open", [this] { Open(); });
    r.operation("Close", [this] { Close(); });
    r.operation("ToggleSound", [this] { ToggleSound(); });
    r.operation("ToggleFullScreen", [this] { ToggleFullScreen(); });
    r.operationBool("SetSound", [this](bool on) { SetSound(on); });
    r.operationBool("SetFullScreen", [this](bool on) { SetFullScreen(on); });
    r.operationText("ChooseLanguage", [this](const std::string& code) { ChooseLanguage(code); });
    r.operation("English", [this] { ChooseLanguage("en"); });
    r.operation("Russian", [this] { ChooseLanguage("ru"); });
    r.operation("SystemLanguage", [this] { ChooseLanguage("system"); });
}

}  // namespace dw

/*
 * Gives scripts a "settings" command and a "setting:" selector. Changes go through the settings
 * panel of the current scene, so they need a scene that has one, while reading goes straight to
 * the game's preferences and works without it. The command and the selector share one reader, so
 * `show` and `setting:NAME` print the same words.
 */
#include "console/SettingsCommands.h"

#include <ostream>
#include <sstream>
#include <variant>

#include "console/Console.h"
#include "platform/files/InputFile.h"
#include "services/SettingsPanel.h"

namespace dw::app {

namespace {
constexpr const char* kUsage = "usage: settings open|close|show|file, settings sound|full_screen on|off, settings language en|ru|system";

// There may be no scene at all, in which case the list stays empty and the same error is thrown as
// for a scene without a panel. The panel is looked up again for each command, so no reference
// outlives a scene change.
SettingsPanel& panelOf(Console& c) {
    engine::Scene* scene = c.game().scene();
    auto panels = scene ? scene->componentsOfType<SettingsPanel>() : std::vector<SettingsPanel*>{};
    if (panels.empty()) throw Console::Error("the settings panel is in the main scene; this scene has none");
    return *panels.front();
}

bool flagWord(const std::string& word) {
    if (word == "on") return true;
    if (word == "off") return false;
    throw Console::Error(kUsage);
}

std::string settingNamed(Console& c, const std::string& name) {
    const PlayerPreferences& p = c.game().preferences();
    if (name == "sound") return onOff(p.sound());
    if (name == "full_screen") return onOff(p.fullScreen());
    // An empty language stands for following the system, and is printed as the word that `settings
    // language` accepts for it.
    if (name == "language") return p.language().empty() ? "system" : p.language();
    throw Console::Error("no setting '" + name + "': sound, full_screen or language");
}

void printFile(Console& c) {
    const std::filesystem::path& file = c.game().preferences().file();
    // With no file path the variant is default-built and holds an empty string, not a problem, so
    // the test below has to check the path as well as the alternative held.
    auto contents = file.empty() ? std::variant<std::string, files::InputProblem>{} : files::readInputFile(file);
    const auto* text = std::get_if<std::string>(&contents);
    if (file.empty() || !text) {
        c.out() << "settings file: none" << std::endl;
        return;
    }
    std::istringstream lines(*text);
    // Each line gets the prefix, and the stream is flushed once after the loop instead of per
    // line. An existing but empty file prints nothing.
    for (std::string line; std::getline(lines, line);) c.out() << "settings file: " << line << "\n";
    c.out().flush();
}

void settingsCommand(Console& c, const Console::Line& line) {
    const auto& words = line.words;
    // Each branch tests the word count before reading words[0] or words[1], so an empty line or a
    // surplus word falls through to the usage error.
    if (words.size() == 1 && words[0] == "open") panelOf(c).Open();
    else if (words.size() == 1 && words[0] == "close") panelOf(c).Close();
    else if (words.size() == 1 && words[0] == "show")
        c.out() << "settings: sound=" << settingNamed(c, "sound") << " full_screen=" << settingNamed(c, "full_screen")
                << " language=" << settingNamed(c, "language") << std::endl;
    else if (words.size() == 1 && words[0] == "file") printFile(c);
    else if (words.size() == 2 && words[0] == "sound") panelOf(c).SetSound(flagWord(words[1]));
    else if (words.size() == 2 && words[0] == "full_screen") panelOf(c).SetFullScreen(flagWord(words[1]));
    else if (words.size() == 2 && words[0] == "language") {
        // The word is checked before the panel is looked up, so a misspelt language gives the
        // usage text even in a scene without a panel.
        if (words[1] != "en" && words[1] != "ru" && words[1] != "system") throw Console::Error(kUsage);
        panelOf(c).ChooseLanguage(words[1]);
    } else throw Console::Error(kUsage);
}
}  // namespace

// The selector needs a lambda because a reader takes the text after the colon, while a command
// takes a whole line.
void addSettingsCommands(Console& console) {
    console.addCommand("settings", settingsCommand);
    console.addSelector("setting", [](Console& c, const std::string& name) { return settingNamed(c, name); });
}

}  // namespace dw::app

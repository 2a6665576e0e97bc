#pragma once
// Console controls of the player's settings, through the main scene's settings panel as
// its buttons would:
//   settings open|close               opens or closes the settings panel
//   settings sound on|off             sound
//   settings full_screen on|off       full screen (headless: kept, nothing to cover)
//   settings language en|ru|system    the language; the main scene is built again in it
//   settings show                     prints the choices as they stand
//   settings file                     prints the settings file as written
// and the selectors setting:sound, setting:full_screen, setting:language.
namespace dw::app {

class Console;

void addSettingsCommands(Console& console);

}  // namespace dw::app

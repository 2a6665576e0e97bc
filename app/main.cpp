// dicewall: the desktop game, and with --headless the game's automation console.
#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "Settings.h"
#include "WindowFrontEnd.h"
#include "console/Headless.h"
#include "console/Reminders.h"
#include "platform/content/Assets.h"
#include "simulate/SimulateCommand.h"

// NOLINTNEXTLINE(bugprone-exception-escape): an exception nothing handles ends the program through std::terminate, which names it
int main(int argc, char** argv) {
    using namespace dw::app;
    CLI::App cli{"dicewall: a merge-dice tower-defence game"};
    // Filled in before parsing, so the path is usable when --settings is absent and can be shown
    // as the default in the help.
    std::string settingsFile = defaultSettingsFile().string();
    std::string dataDir, language, script, timeEndpoint, adverts, privacyUrl;
    // Optionals keep "not given" apart from a real value: a seed of 0 is still a seed.
    std::optional<std::uint32_t> seed;
    std::optional<int> frames;
    std::string screenshot;
    bool headless = false, mute = false, reminders = false, strict = false;
    cli.add_option("--settings", settingsFile, "settings file (key = value lines)")->capture_default_str();
    cli.add_flag("--headless", headless, "run without a window, driven by --script");
    cli.add_option("--script", script, "console script to run (- reads standard input)");
    cli.add_option("--data-dir", dataDir, "folder of the save (default: the XDG data directory)");
    cli.add_option("--seed", seed, "seed of the game's random source");
    cli.add_option("--language", language, "en or ru (default: the system's locale)")->check(CLI::IsMember({"en", "ru"}));
    cli.add_flag("--mute", mute, "play no sound");
    cli.add_flag("--strict", strict, "a button, pop-up close or message that names nothing is an error (exit code 2 headless)");
    cli.add_flag("--reminders", reminders, "list the reminders scheduled and not shown yet, then exit");
    cli.add_option("--time-endpoint", timeEndpoint, "scheme and host of the game's time server");
    cli.add_option("--privacy-url", privacyUrl, "scheme and host of the privacy-policy page (default: the time server's)");
    cli.add_option("--adverts", adverts, "rewarded videos: fake, instant or none")->check(CLI::IsMember({"fake", "instant", "none"}));
    cli.add_option("--frames", frames, "with the window: close it after N frames (after the script, if any)")
        ->check(CLI::Validator(
            [](std::string& text) {
                int count = 0;
                // from_chars reports where it stopped, so "12x" is refused for its tail, "0" for
                // being below 1, and a number too large for int by its error code. The validator
                // passes the text by returning an empty string.
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
                const bool whole = error == std::errc{} && end == text.data() + text.size();
                return whole && count >= 1 ? std::string{} : "must be a whole number of frames, 1 or more, not '" + text + "'";
            },
            "N>=1"));
    cli.add_option("--screenshot", screenshot,
                   "with the window: write a PNG of it when the script or the frames end (F12 writes one too)");
    CLI::App& simulate = addSimulateCommand(cli);
    // The macro returns from main itself, both for --help and for arguments that do not parse, so
    // nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);
    // The subcommand is handled before the settings file is read, so a refused file cannot stop
    // it.
    if (simulate.parsed()) return runSimulateCommand();

    Settings settings = defaultSettings();
    // The file is laid over the defaults first and the command-line options over both below, so an
    // option given by the player wins. A refused file ends the run with 2 before any save is
    // touched.
    if (readSettingsFile(settingsFile, settings, std::cerr) == SettingsFile::Refused) return 2;
    settings.file = settingsFile;
    // An empty string means the option was not given, so the value from the file or the defaults
    // stays.
    if (!dataDir.empty()) settings.dataDir = dataDir;
    if (!language.empty()) settings.language = language;
    // The two flags work one way only: --mute can silence a sound setting that is on, and --strict
    // can turn strict mode on, but leaving them out does not undo what the file says.
    if (mute) settings.sound = false;
    if (strict) settings.strict = true;
    if (!timeEndpoint.empty()) settings.timeEndpoint = timeEndpoint;
    if (!adverts.empty()) settings.adverts = adverts;
    if (!privacyUrl.empty()) settings.privacyUrl = privacyUrl;

    // Listing wins over --headless and the window: it needs the final data folder, hence its place
    // after the overrides, and starts no game.
    if (reminders) return listReminders(settings, std::cout);

    HeadlessOptions options;
    // Set before the branch because the fallback at the end uses the same options as --headless
    // does.
    options.seed = seed;
    if (headless) {
        // An explicit headless run insists on a script, unlike the fallback below, which has the
        // demo script to play.
        if (script.empty()) {
            std::cerr << "dicewall: --headless needs --script FILE (or - for standard input)\n";
            return 2;
        }
        options.script = script;
        return runHeadless(settings, options);
    }
    WindowOptions window;
    window.script = script;
    window.seed = seed;
    window.frames = frames;
    window.screenshot = screenshot;
    window.screenshotFolder = settings.dataDir / "screenshots";
    WindowRun run = openWindow(settings, window);
    // Once the window has opened, its exit code is final; the headless run below is only for a
    // window that never opened.
    if (run.opened) return run.exitCode;
    // The player's own script is kept when there is one. The frame limit and the screenshot path
    // stay behind in the window's options, so they have no effect here.
    options.script = script.empty() ? (dw::content::assetsDir() / "demo.script").string() : script;
    std::cout << "dicewall: no display (" << run.whyNot << "); running " << (script.empty() ? "the demo script" : script)
              << " without a window instead\n";
    return runHeadless(settings, options);
}

/*
 * Plays a console script, from a file or from standard input for "-", against a newly started game
 * and returns the console's exit code.
 */
#include "Headless.h"

#include <fstream>
#include <iostream>

#include "Console.h"
#include "Game.h"

namespace dw::app {

int runHeadless(const Settings& settings, const HeadlessOptions& options) {
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        // Checked before the game is made, so an unreadable script ends the run without opening
        // the save.
        if (!file) {
            std::cerr << "dicewall: cannot read the script " << options.script << "\n";
            return 2;
        }
        script = &file;
    }
    GameOptions gameOptions;
    gameOptions.dataDir = settings.dataDir;
    gameOptions.storeKey = settings.storeKey;
    gameOptions.seed = options.seed;
    gameOptions.language = settings.language;
    gameOptions.adverts = services::advertModeNamed(settings.adverts).value_or(services::AdvertMode::Fake);
    Game game(gameOptions);
    game.start();
    Console console(game, std::cout);
    int code = console.run(*script);
    // Skipped when the script has left no current scene.
    if (game.scene()) game.quit();
    return code;
}

}  // namespace dw::app

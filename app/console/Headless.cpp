/*
 * Plays a console script against a game that has no window and hands back the exit code. The
 * script is opened before anything else, so an unusable one ends the run before a game is built.
 * The preferences are declared ahead of the game because it is given their address and must be
 * destroyed first.
 */
#include "console/Headless.h"

#include <iostream>

#include "Game.h"
#include "console/Console.h"

namespace dw::app {

int runHeadless(const Settings& settings, const HeadlessOptions& options) {
    ScriptSource script = openScript(options.script);
    if (!script.lines) {
        std::cerr << "dicewall: " << script.problem << "\n";
        return Console::LineError;
    }
    PlayerPreferences preferences(settings, std::cerr);  // no window: full screen is only kept
    GameOptions gameOptions = gameOptionsFrom(settings);
    gameOptions.seed = options.seed;
    gameOptions.preferences = &preferences;
    makeDeterministic(gameOptions);
    Game game(gameOptions);
    game.start();
    Console console(game, std::cout);
    int code = console.run(*script.lines);
    if (game.scene()) game.quit();
    for (const std::string& fault : game.takeStrictFaults()) {  // met while the game quit
        std::cout << "error: after the script: " << fault << std::endl;
        // A fault met while quitting only turns Ran into LineError; a script that already failed
        // with ExpectFailed keeps its 1.
        if (code == Console::Ran) code = Console::LineError;
    }
    return code;
}

}  // namespace dw::app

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
        if (!file) {
            std::cerr << "dicewall: cannot read the script " << options.script << "\n";
            return 2;
        }
        script = &file;
    }
    GameOptions gameOptions = gameOptionsFrom(settings);
    gameOptions.seed = options.seed;
    makeDeterministic(gameOptions);
    Game game(gameOptions);
    game.start();
    Console console(game, std::cout);
    int code = console.run(*script);
    if (game.scene()) game.quit();
    return code;
}

}  // namespace dw::app

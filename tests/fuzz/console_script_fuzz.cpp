// The console on any script, against a game on an in-memory save: each line is carried out
// or refused with its line number, never a crash. Long waits are cut short so that one input
// stays quick.
#include "Console.h"
#include "Game.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
int frameCount(const std::string& text) {
    try {
        return std::clamp(std::stoi(text), 0, 120);
    } catch (...) {
        throw dw::app::Console::Error("N must be an integer");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream discard;
    dw::app::GameOptions options;
    options.seed = 1;
    options.report = &discard;
    options.language = "en";
    dw::app::Game game(options);
    game.start();
    dw::app::Console console(game, discard);
    using Line = dw::app::Console::Line;
    console.addCommand("frames", [](dw::app::Console& c, const Line& l) {
        if (l.words.size() == 1) c.runFrames(frameCount(l.words[0]));
    });
    console.addCommand("wait", [](dw::app::Console& c, const Line&) { c.runFrames(60); });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    console.run(script);
    return 0;
}

// The console on any script, against a game on an in-memory save: each line is carried out
// or refused with its line number, never a crash. Waits are cut short and each input has a
// budget of frames, so that one input stays quick and the fuzzer tries many.
#include "Game.h"
#include "console/Console.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
constexpr int kFramesPerInput = 240;

int frameCount(const std::string& text) {
    try {
        return std::clamp(std::stoi(text), 0, 120);
    } catch (...) {
        throw dw::app::Console::Error("N must be an integer");
    }
}

/// Runs up to `frames` frames of what is left of this input's budget.
void runWithin(dw::app::Console& console, int& budget, int frames) {
    int run = std::min(frames, budget);
    budget -= run;
    console.runFrames(run);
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
    int budget = kFramesPerInput;
    console.addCommand("frames", [&budget](dw::app::Console& c, const Line& l) {
        if (l.words.size() == 1) runWithin(c, budget, frameCount(l.words[0]));
    });
    console.addCommand("wait", [&budget](dw::app::Console& c, const Line&) { runWithin(c, budget, 60); });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    console.run(script);
    return 0;
}

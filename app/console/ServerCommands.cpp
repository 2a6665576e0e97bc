/*
 * Registers one console command that steers the game's own time server. Its first word picks the
 * action; the number of words is checked first, then the server is looked up, and only then is the
 * action matched and its value parsed. Every refusal is thrown as Console::Error, which the
 * console reports with the line number.
 */
#include "console/ServerCommands.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "console/Console.h"
#include "platform/web/TimeText.h"

namespace dw::app {

namespace {

constexpr const char* kUsage = "server time TEXT|advance S|run|fail|garbage|down|slow S|ok|status";

// The game hands out a null server when it runs none, so commands go through here to turn that
// into an error instead of using a null pointer.
web::TimeServer& serverOf(Console& console) {
    web::TimeServer* server = console.game().timeServer();
    if (!server) throw Console::Error("the game runs no time server of its own (time_endpoint is set)");
    return *server;
}

// The whole text must be consumed: "12x" stops at the x and is refused, as are an empty text, a
// leading space or plus sign, and a value too large for Number.
template <class Number>
Number numberOf(const std::string& text, const char* what) {
    Number value{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size())
        throw Console::Error(std::string(what) + " must be a number, not '" + text + "'");
    return value;
}

void runServerCommand(Console& console, const Console::Line& line) {
    if (line.words.empty()) throw Console::Error(std::string("usage: ") + kUsage);
    const std::string& what = line.words[0];
    const bool takesValue = what == "time" || what == "advance" || what == "slow";
    // Counting the words here is what makes reading words[1] below valid for the three actions
    // that take a value.
    if (line.words.size() != (takesValue ? 2u : 1u)) throw Console::Error(std::string("usage: ") + kUsage);
    web::TimeServer& server = serverOf(console);
    if (what == "time") {
        auto moment = web::parseTimeText(line.words[1]);
        if (!moment) throw Console::Error("'" + line.words[1] + "' is not a time in the layout yyyy-MM-dd-HH-mm-ss");
        server.setTime(*moment);
    } else if (what == "advance") {
        server.advance(numberOf<std::int64_t>(line.words[1], "S"));
    } else if (what == "slow") {
        double seconds = numberOf<double>(line.words[1], "S");
        // Parsing a double also accepts "inf" and "nan", and a NaN is not less than zero, so the
        // sign test alone would let it through.
        if (!std::isfinite(seconds) || seconds < 0) throw Console::Error("S must be zero or more seconds");
        server.slow(seconds);
    } else if (what == "run") server.followRunner();
    else if (what == "fail") server.fail();
    else if (what == "garbage") server.garbage();
    else if (what == "down") server.down();
    else if (what == "ok") server.ok();
    else if (what == "status") console.out() << "server=" << server.describe() << std::endl;
    else throw Console::Error(std::string("usage: ") + kUsage);
}

}  // namespace

void addServerCommands(Console& console) { console.addCommand("server", runServerCommand); }

}  // namespace dw::app

#pragma once
// The game's automation console: runs a script of commands against a running game on a
// fake clock (1/60 s of real time per frame; time moves only by the script's commands).
// Exit codes: 0 the script ran, 1 an `expect` did not hold, 2 a command could not be carried out.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game.h"

namespace dw::app {

class Console {
public:
    /// A command's words after its name, and the raw rest of the line after the name.
    struct Line {
        std::vector<std::string> words;
        std::string rest;
        int number = 0;
    };
    using Command = std::function<void(Console&, const Line&)>;

    /// A command that cannot be carried out; the console reports it with its line number.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    Console(Game& game, std::ostream& out);

    /// Adds or replaces a command; later subsystems (server clock, adverts) slot in here.
    void addCommand(std::string name, Command command);
    int run(std::istream& script);
    /// Runs one line; returns the exit code it calls for (0 to go on).
    int runLine(const std::string& text, int lineNumber);

    Game& game() { return game_; }
    std::ostream& out() { return out_; }
    void runFrames(int count);
    /// The printed value of a selector; throws Error when it names nothing.
    std::string read(const std::string& selector);
    void write(const std::string& selector, const std::string& value);

private:
    void addBuiltInCommands();
    engine::Scene& scene();
    engine::Component& component(const std::string& typeName, const std::string& objectName);
    void pointerAtCell(engine::PointerEvent event, const std::string& cell);
    void pointerAt(engine::PointerEvent event, engine::Vec3 world);
    engine::Vec3 cellWorld(const std::string& cell);

    Game& game_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
    std::optional<bool> worldPress_;  ///< while a pointer press is held: whether the world took it
};

}  // namespace dw::app

#pragma once
// The game's automation console: runs a script of commands against a running game on a
// fake clock (1/60 s of real time per frame; time moves only by the script's commands).
// Exit codes (Outcome): 0 the script ran, 1 an `expect` did not hold, 2 a command could not
// be carried out.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game.h"
#include "window/PointerRouter.h"

namespace dw::app {

/// A script's lines: a file read whole within bounds (a regular file of at most
/// files::kMaxInputBytes), or standard input for "-". `lines` is null, and `problem` says
/// why, when the file cannot be used.
struct ScriptSource {
    std::unique_ptr<std::istream> file;
    std::istream* lines = nullptr;
    std::string problem;
};
ScriptSource openScript(const std::string& path);

class Console {
public:
    /// A command's words after its name, and the raw rest of the line after the name.
    struct Line {
        std::vector<std::string> words;
        std::string rest;
        int number = 0;
    };
    using Command = std::function<void(Console&, const Line&)>;

    /// What a script or a line comes to, as the exit code of the run.
    enum Outcome : int {
        Ran = 0,
        ExpectFailed = 1,
        LineError = 2
    };

    /// A command that cannot be carried out; the console reports it with its line number.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    /// A value that is not what the script expected.
    struct Mismatch : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    Console(Game& game, std::ostream& out);

    /// Adds or replaces a command; later subsystems (server clock, adverts) slot in here.
    void addCommand(std::string name, Command command);
    /// What "PREFIX:WHAT" selectors print: the reader gets WHAT and throws Error when it names nothing.
    using SelectorReader = std::function<std::string(Console&, const std::string& what)>;
    void addSelector(std::string prefix, SelectorReader reader);
    /// Runs the script's lines in order; a line longer than files::kMaxLineLength ends it
    /// as a LineError. A byte-order mark before the first line is skipped.
    int run(std::istream& script);
    /// Runs one line; returns the exit code it calls for (Ran to go on). In strict mode a
    /// button, pop-up close or message of the line (or before it) that named nothing makes
    /// it a LineError naming each.
    int runLine(const std::string& text, int lineNumber);
    /// What one frame of the script's time is; by default a frame of the game. The window
    /// draws each of them and keeps itself alive.
    void setFrameStep(std::function<void()> step) { frameStep_ = std::move(step); }

    Game& game() { return game_; }
    std::ostream& out() { return out_; }
    /// Runs `count` frame steps.
    void runFrames(int count);
    /// The printed value of a selector; throws Error when it names nothing.
    std::string read(const std::string& selector);
    void write(const std::string& selector, const std::string& value);

private:
    void addBuiltInCommands();
    /// LineError, with a line for each, when the game's strict mode met faults; else Ran.
    int strictOutcome(int lineNumber);
    engine::Scene& scene();
    engine::Component& component(const std::string& typeName, const std::string& objectName);
    void pointerAtCell(engine::PointerEvent event, const std::string& cell);
    void pointerAt(engine::PointerEvent event, engine::Vec3 world);
    engine::Vec3 cellWorld(const std::string& cell);
    /// Clicks the button on the object `name`; prints what happened, or why nothing did.
    void pressNamed(const std::string& name);

    Game& game_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
    std::map<std::string, SelectorReader, std::less<>> selectors_;
    std::optional<bool> worldPress_;  ///< while a pointer press is held: whether the world took it
    PointerRouter router_;            ///< routes `press NAME` as the window routes a click
    std::function<void()> frameStep_;
};

}  // namespace dw::app

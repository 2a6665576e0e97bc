/*
 * Runs console scripts against a live game: a line is split into a command name and its words, the
 * name is looked up in a table, and the handler found there does the work. Handlers share a few
 * paths: read and write resolve selectors, pointerAt sends pointer events to the world, pressNamed
 * clicks buttons, and runFrames lets the game advance. They signal trouble by throwing, and
 * runLine turns what was thrown into a printed message and an exit code. A script stops at the
 * first line whose code is not Ran.
 */
#include "console/Console.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "console/BrowserControls.h"
#include "console/ButtonPress.h"
#include "console/ServerCommands.h"
#include "console/ServiceConsole.h"
#include "console/SettingsCommands.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/files/InputFile.h"

namespace dw::app {

namespace {
// Splits at runs of white space, with no quoting. A value that may hold spaces therefore has to be
// cut from Line::rest instead.
std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The carriage return is among the trimmed characters so that scripts with Windows line ends read
// the same. Text of nothing but blanks gives an empty string.
std::string trim(const std::string& s) {
    auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The whole text has to be used up: "12x" stops at the x and is refused, as are an empty text, a
// leading plus sign and a number too large for an int. `what` names the value in the message.
int toInt(const std::string& text, const char* what) {
    int value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) throw Console::Error(std::string(what) + " must be an integer, not '" + text + "'");
    return value;
}

// from_chars also takes "inf" and "nan", hence the finite test. The decimal sign is a point
// whatever the locale.
double toReal(const std::string& text, const char* what) {
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(value))
        throw Console::Error(std::string(what) + " must be a number, not '" + text + "'");
    return value;
}

// The fewest digits that read back as the same double, so 0.5 prints as "0.5" and 1.0 as "1".
// to_chars writes no terminating zero, so the string is built from the two ends.
std::string shortest(double value) {
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

void expectWords(const Console::Line& line, size_t count, const char* usage) {
    if (line.words.size() != count) throw Console::Error(std::string("usage: ") + usage);
}

/// "C.name" or "C[OBJECT].name".
struct FieldSelector {
    std::string type, object, field;
};
// Splits at the last dot, so an object's name may hold dots itself: "Slot[a.b].id" gives type
// "Slot", object "a.b" and field "id". Without brackets, or with empty ones, `object` stays empty,
// which component() takes as any object.
std::optional<FieldSelector> parseFieldSelector(const std::string& selector) {
    auto dot = selector.rfind('.');
    // A dot at either end would leave the type or the field empty.
    if (dot == std::string::npos || dot == 0 || dot + 1 == selector.size()) return std::nullopt;
    FieldSelector s;
    s.field = selector.substr(dot + 1);
    std::string head = selector.substr(0, dot);
    auto open = head.find('[');
    if (open != std::string::npos) {
        if (head.back() != ']') return std::nullopt;
        s.object = head.substr(open + 1, head.size() - open - 2);
        head = head.substr(0, open);
    }
    s.type = head;
    return s;
}
}  // namespace

// The built-in commands go in first. Registration overwrites, so one of the calls after it that
// reused a name would replace the built-in command.
Console::Console(Game& game, std::ostream& out) : game_(game), out_(out) {
    addBuiltInCommands();
    addBrowserControls(*this);
    addServiceCommands(*this);
    addSettingsCommands(*this);
    addServerCommands(*this);
}

// A name already in the table gets the new command in place of the old one.
void Console::addCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

void Console::addSelector(std::string prefix, SelectorReader reader) { selectors_[std::move(prefix)] = std::move(reader); }

namespace {
enum class LineRead {
    Line,
    TooLong,
    End
};

// One line of at most files::kMaxLineLength bytes: a script of one endless line (standard
// input from /dev/zero) is refused rather than read into memory without end.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        // The line end is tested before the length, so a line of exactly the limit followed by a
        // line end still passes.
        if (c == '\n') return LineRead::Line;
        if (line.size() == files::kMaxLineLength) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    // A last line without a line end is still run. Blank lines in the middle do not end the
    // script, because they return above as an empty Line.
    return line.empty() ? LineRead::End : LineRead::Line;
}
}  // namespace

int Console::run(std::istream& script) {
    std::string text;
    for (int number = 1;; ++number) {
        const LineRead read = readLine(script, text);
        if (read == LineRead::End) return Ran;
        if (read == LineRead::TooLong) {
            // The script ends here, since reading on would take the remainder of the long line for
            // a command of its own.
            out_ << "error: line " << number << ": longer than " << files::kMaxLineLength << " bytes" << std::endl;
            return LineError;
        }
        // Only the first line can carry a byte-order mark; left in place, it would become part of
        // the first command's name.
        if (int code = runLine(number == 1 ? std::string(files::withoutByteOrderMark(text)) : text, number); code != Ran)
            return code;
    }
}

// "-" hands out standard input itself, read as it arrives, while a file is read whole before its
// first line runs. `lines` then points at the stream that `file` owns, so the source has to be
// kept until the run is over. On failure only `problem` is filled in.
ScriptSource openScript(const std::string& path) {
    ScriptSource source;
    if (path == "-") {
        source.lines = &std::cin;
        return source;
    }
    auto read = files::readInputFile(path);
    if (auto* problem = std::get_if<files::InputProblem>(&read)) {
        source.problem = "the script " + path + " " + problem->message;
        return source;
    }
    source.file = std::make_unique<std::istringstream>(std::move(std::get<std::string>(read)));
    source.lines = source.file.get();
    return source;
}

int Console::runLine(const std::string& text, int lineNumber) {
    std::string content = trim(text);
    // The hash sign starts a comment only as the first character after blanks; further along it
    // belongs to the command's words.
    if (content.empty() || content[0] == '#') return Ran;
    Line line;
    line.number = lineNumber;
    auto space = content.find_first_of(" \t");
    std::string name = content.substr(0, space);
    // `rest` keeps the inner spacing that `words` loses: from "set prefs:name Big  Cube" the rest
    // is "prefs:name Big  Cube" with both spaces, and the words are "prefs:name", "Big" and
    // "Cube".
    if (space != std::string::npos) line.rest = trim(content.substr(space));
    line.words = splitWords(line.rest);
    auto it = commands_.find(name);
    try {
        // Thrown inside the try block so that an unknown command is reported in the same form as a
        // failing one.
        if (it == commands_.end()) throw Error("unknown command '" + name + "'");
        it->second(*this, line);
    } catch (const Mismatch& e) {
        out_ << "line " << lineNumber << ": expect: " << e.what() << std::endl;
        return ExpectFailed;
    } catch (const std::exception& e) {
        out_ << "error: line " << lineNumber << ": " << e.what() << std::endl;
        return LineError;
    }
    // A command that threw nothing may still have raised strict faults in the game, and these turn
    // its outcome into an error.
    return strictOutcome(lineNumber);
}

// Prints each fault taken from the game under the number of the line that just ran; a single one
// is enough for LineError.
int Console::strictOutcome(int lineNumber) {
    const std::vector<std::string> faults = game_.takeStrictFaults();
    for (const std::string& fault : faults) out_ << "error: line " << lineNumber << ": " << fault << std::endl;
    return faults.empty() ? Ran : LineError;
}

// When a frame step is set it takes the place of the game's own frame call, so it has to advance
// the game itself. A count of zero or less runs nothing.
void Console::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (frameStep_) frameStep_();
        else game_.frame();
    }
}

// Throws when there is no scene, so the commands that go through here need no null test of their
// own.
engine::Scene& Console::scene() {
    engine::Scene* current = game_.scene();
    if (!current) throw Error("the game is not running (it has quit)");
    return *current;
}

// Finds the one component of a type, on the named object or, with an empty name, on any. Two
// matches are an error rather than a silent choice of the first, so a script cannot depend on
// scene order by accident.
engine::Component& Console::component(const std::string& typeName, const std::string& objectName) {
    std::vector<engine::Component*> found;
    for (engine::Component* c : scene().componentsNamed(typeName))
        if (objectName.empty() || c->object().name() == objectName) found.push_back(c);
    if (found.empty()) {
        if (objectName.empty()) throw Error("no component '" + typeName + "' in scene " + scene().name());
        throw Error("no component '" + typeName + "' on an object named '" + objectName + "'");
    }
    if (found.size() > 1)
        throw Error("several objects carry '" + typeName + "': name one as " + typeName + "[OBJECT]");
    return *found.front();
}

// Tries the forms in a fixed order: the two plain names, registered prefixes, built-in prefixes,
// class values, then a component's field. A registered prefix therefore wins over a built-in one
// of the same name.
std::string Console::read(const std::string& selector) {
    if (selector == "scene") return scene().name();
    if (selector == "timescale") return shortest(game_.engine().timeScale());
    // Splits at the first colon: "browser:last" calls the reader for "browser" with "last". An
    // unregistered prefix falls through to the forms below.
    if (auto colon = selector.find(':'); colon != std::string::npos)
        if (auto it = selectors_.find(std::string_view(selector).substr(0, colon)); it != selectors_.end())
            return it->second(*this, selector.substr(colon + 1));
    if (selector.rfind("store:", 0) == 0) {
        // An absent key reads as "missing", so a script can expect that as well as a value.
        auto value = game_.store().peek(selector.substr(6));
        if (!value) return "missing";
        if (auto* b = std::get_if<bool>(&*value)) return *b ? "true" : "false";
        return std::to_string(std::get<std::int32_t>(*value));
    }
    if (selector.rfind("prefs:", 0) == 0) {
        std::string key = selector.substr(6);
        // A preference whose text is "missing" cannot be told from an absent one here.
        return game_.prefs().hasKey(key) ? game_.prefs().getString(key, "") : "missing";
    }
    if (selector.rfind("slot:", 0) == 0) {
        int id = toInt(selector.substr(5), "a cell number");
        for (Slot* slot : scene().componentsOfType<Slot>())
            if (slot->id == id) return slot->currentItem ? std::to_string(slot->currentItem->id) : "empty";
        throw Error("no cell " + selector.substr(5));
    }
    if (selector.rfind("tag:", 0) == 0) return std::to_string(scene().countActiveWithTag(selector.substr(4)));
    // Asked with the whole selector before it is split, so a class value can be read without any
    // matching component in the scene.
    if (const engine::FieldRef* ref = game_.engine().runState().classValues().find(selector)) return engine::formatField(*ref);
    auto parsed = parseFieldSelector(selector);
    if (!parsed) throw Error("malformed selector '" + selector + "'");
    engine::Component& c = component(parsed->type, parsed->object);
    const engine::FieldRef* ref = c.reflection().findField(parsed->field);
    if (!ref) throw Error("'" + parsed->type + "' has no field '" + parsed->field + "'");
    return engine::formatField(*ref);
}

// Handles fewer forms than read: selectors such as "scene", "slot:3" or a registered prefix have
// no branch here and end up in the field lookup.
void Console::write(const std::string& selector, const std::string& value) {
    if (selector.rfind("store:", 0) == 0) {
        std::string key = selector.substr(6);
        // The value's text picks the stored type: "true" and "false" are stored as a bool, and
        // anything else has to be an integer. Writing 1 thus stores the number 1, not true.
        if (value == "true" || value == "false") game_.store().setBool(key, value == "true");
        else game_.store().setInt(key, toInt(value, "a stored value"));
        return;
    }
    if (selector.rfind("prefs:", 0) == 0) {
        game_.prefs().setString(selector.substr(6), value);
        return;
    }
    if (selector == "timescale") {
        game_.engine().setTimeScale(toReal(value, "the time scale"));
        return;
    }
    const engine::FieldRef* ref = game_.engine().runState().classValues().find(selector);
    if (!ref) {
        auto parsed = parseFieldSelector(selector);
        if (!parsed) throw Error("malformed selector '" + selector + "'");
        engine::Component& c = component(parsed->type, parsed->object);
        ref = c.reflection().findField(parsed->field);
        if (!ref) throw Error("'" + parsed->type + "' has no field '" + parsed->field + "'");
    }
    // The reference leads to the game's own field, so a value that fits takes effect at once,
    // without a frame.
    if (!engine::parseIntoField(*ref, value)) throw Error("'" + value + "' does not fit " + selector);
}

engine::Vec3 Console::cellWorld(const std::string& cell) {
    int id = toInt(cell, "a cell number");
    for (Slot* slot : scene().componentsOfType<Slot>())
        if (slot->id == id) return slot->object().position();
    throw Error("no cell " + cell);
}

// As the window's pointer: with a pop-up open a press does not reach the world, nor do the
// moves and the release of that press; a press the world took keeps its moves and release.
void Console::pointerAt(engine::PointerEvent event, engine::Vec3 world) {
    engine::Camera* camera = scene().mainCamera();
    // Checked before worldPress_ changes, so a scene without a camera leaves the press state as it
    // was.
    if (!camera) throw Error("the scene has no camera");
    bool popUpOpen = engine::topPopUp(scene()) != nullptr;
    // A press is judged by whether a pop-up is open now; moves and the release follow the
    // judgement remembered from their press. So if a press opens a pop-up, its release still
    // reaches the world. A move with no press before it has nothing remembered and is judged by
    // the pop-up.
    bool reachesWorld = event == engine::PointerEvent::Down ? !popUpOpen : worldPress_.value_or(!popUpOpen);
    if (event == engine::PointerEvent::Down) worldPress_ = reachesWorld;
    // Forgotten only after reachesWorld is worked out, since the release itself still needs the
    // remembered answer.
    if (event == engine::PointerEvent::Up) worldPress_.reset();
    if (reachesWorld) game_.engine().input().queuePointer(event, camera->worldToScreen(world));
    // The frame runs even when the event was withheld, so a script's timing is the same with or
    // without a pop-up.
    runFrames(1);
}

void Console::pointerAtCell(engine::PointerEvent event, const std::string& cell) {
    if (cell == "off") pointerAt(event, {0, 7.5f, 0});  // above the board, over no cell
    else pointerAt(event, cellWorld(cell));
}

// Of several buttons of that name, the first a click reaches; else the first one's problem.
void Console::pressNamed(const std::string& name) {
    engine::Scene& current = scene();
    std::vector<engine::Button*> buttons = buttonsNamed(current, name);
    if (buttons.empty()) {
        // Failing to press is printed, not thrown, so it does not by itself stop the script.
        out_ << "press " << name << ": nothing pressed: no button named '" << name << "' in scene " << current.name() << std::endl;
        return;
    }
    for (engine::Button* button : buttons) {
        if (pressProblem(current, *button) != PressProblem::None) continue;
        // No frame is run after the click; a script that wants to see later effects asks for
        // frames itself.
        bool pressed = click(game_.engine(), router_, *button);
        out_ << "press " << name << ": " << (pressed ? "pressed" : "pressed, but its binding names nothing") << std::endl;
        return;
    }
    // Reached only when no button of that name can be pressed.
    out_ << "press " << name << ": nothing pressed: " << describe(pressProblem(current, *buttons.front()), current, *buttons.front())
         << std::endl;
}

// The handlers capture nothing and work on the console they are passed. Each checks its words
// before acting, so a usage error leaves the game untouched.
void Console::addBuiltInCommands() {
    addCommand("frames", [](Console& c, const Line& l) {
        expectWords(l, 1, "frames N");
        c.runFrames(toInt(l.words[0], "N"));
    });
    addCommand("wait", [](Console& c, const Line& l) {
        expectWords(l, 1, "wait SECONDS");
        double seconds = toReal(l.words[0], "SECONDS");
        // The small allowance absorbs rounding in the summed frame times: if a second of frames
        // adds up to 0.9999999999, no extra frame is run. A wait of 0 runs none. The loop also
        // ends when the scene is gone, as the clock might then never reach the goal.
        double until = c.game().engine().realtime() + seconds - 1e-9;
        while (c.game().engine().realtime() < until && c.game().scene()) c.runFrames(1);
    });
    addCommand("call", [](Console& c, const Line& l) {
        if (l.words.empty() || l.words.size() > 2) throw Error("usage: call Component.Operation [ARG]");
        // An operation is named in the same shape as a field, so the parsed `field` holds the
        // operation's name.
        auto parsed = parseFieldSelector(l.words[0]);
        if (!parsed) throw Error("malformed operation '" + l.words[0] + "'");
        engine::Component& target = c.component(parsed->type, parsed->object);
        const engine::Operation* op = target.reflection().findOperation(parsed->field);
        if (!op) throw Error("'" + parsed->type + "' has no operation '" + parsed->field + "'");
        bool hasArg = l.words.size() == 2;
        using Takes = engine::Operation::Takes;
        // The two sides are equal in just the wrong cases: an operation that takes nothing was
        // given an argument (true and true), or one that needs an argument got none (false and
        // false).
        if ((op->takes == Takes::Nothing) == hasArg)
            throw Error(hasArg ? "'" + l.words[0] + "' takes no argument" : "'" + l.words[0] + "' needs an argument");
        // Keeps its default value when the operation takes nothing.
        engine::OperationArg arg;
        if (op->takes == Takes::Int) arg = toInt(l.words[1], "the argument");
        else if (op->takes == Takes::Bool) {
            if (l.words[1] != "true" && l.words[1] != "false") throw Error("the argument must be true or false");
            arg = l.words[1] == "true";
        } else if (op->takes == Takes::Text) arg = l.words[1];
        op->run(arg);
    });
    addCommand("press", [](Console& c, const Line& l) {
        expectWords(l, 1, "press NAME");
        c.pressNamed(l.words[0]);
    });
    addCommand("print", [](Console& c, const Line& l) {
        expectWords(l, 1, "print SELECTOR");
        std::string value = c.read(l.words[0]);  // before any output: a selector that names nothing prints only its error
        c.out() << l.words[0] << "=" << value << std::endl;
    });
    addCommand("expect", [](Console& c, const Line& l) {
        if (l.words.size() < 2) throw Error("usage: expect SELECTOR VALUE");
        // Cut from `rest` after the selector, so that spaces inside the expected value survive.
        std::string wanted = trim(l.rest.substr(l.words[0].size()));
        std::string actual = c.read(l.words[0]);
        // The comparison is of text, so a value that reads as "1" does not match an expected
        // "1.0".
        if (actual != wanted) throw Mismatch(l.words[0] + " expected '" + wanted + "' but is '" + actual + "'");
    });
    addCommand("set", [](Console& c, const Line& l) {
        if (l.words.size() < 2) throw Error("usage: set SELECTOR VALUE");
        c.write(l.words[0], trim(l.rest.substr(l.words[0].size())));
    });
    addCommand("pointer", [](Console& c, const Line& l) {
        expectWords(l, 3, "pointer down|up|move X Y");
        engine::PointerEvent event;
        if (l.words[0] == "down") event = engine::PointerEvent::Down;
        else if (l.words[0] == "up") event = engine::PointerEvent::Up;
        else if (l.words[0] == "move") event = engine::PointerEvent::Move;
        else throw Error("usage: pointer down|up|move X Y");
        // X and Y are world coordinates on the plane z = 0, not pixels; pointerAt converts them
        // through the camera.
        c.pointerAt(event, {static_cast<float>(toReal(l.words[1], "X")), static_cast<float>(toReal(l.words[2], "Y")), 0});
    });
    addCommand("tap", [](Console& c, const Line& l) {
        expectWords(l, 1, "tap CELL");
        // Press and release take one frame each, and the cell's position is looked up anew for the
        // release.
        c.pointerAtCell(engine::PointerEvent::Down, l.words[0]);
        c.pointerAtCell(engine::PointerEvent::Up, l.words[0]);
    });
    addCommand("drag", [](Console& c, const Line& l) {
        expectWords(l, 2, "drag CELL CELL|off");
        // Both ends are resolved before the press, so a wrong cell number fails without leaving
        // the pointer held down.
        engine::Vec3 from = c.cellWorld(l.words[0]);
        engine::Vec3 to = l.words[1] == "off" ? engine::Vec3{0, 7.5f, 0} : c.cellWorld(l.words[1]);
        c.pointerAt(engine::PointerEvent::Down, from);
        constexpr int kHeldFrames = 5;
        for (int i = 1; i <= kHeldFrames; ++i) {
            // Runs through 0.2, 0.4, 0.6, 0.8 and 1, so a drag from x = 0 to x = 10 moves to 2, 4,
            // 6, 8 and 10. The last move is already on the target when the release comes, and the
            // whole drag takes seven frames.
            float t = static_cast<float>(i) / kHeldFrames;
            c.pointerAt(engine::PointerEvent::Move, from + (to - from) * t);
        }
        c.pointerAt(engine::PointerEvent::Up, to);
    });
    addCommand("key", [](Console& c, const Line& l) {
        expectWords(l, 1, "key space|escape");
        if (l.words[0] == "space") engine::pressKey(c.game().engine(), engine::Key::Space);
        else if (l.words[0] == "escape") engine::pressKey(c.game().engine(), engine::Key::Escape);
        else throw Error("usage: key space|escape");
        // Gives the game a frame in which to act on the key before the next line runs.
        c.runFrames(1);
    });
    addCommand("app", [](Console& c, const Line& l) {
        expectWords(l, 1, "app pause|resume|focus|blur|quit|restart");
        const std::string& what = l.words[0];
        auto& engine = c.game().engine();
        // These calls run no frame here, unlike the pointer and key commands; the script adds its
        // own where it needs them.
        if (what == "pause") engine.pause(true);
        else if (what == "resume") engine.pause(false);
        else if (what == "focus") engine.focus(true);
        else if (what == "blur") engine.focus(false);
        else if (what == "quit") c.game().quit();
        else if (what == "restart") c.game().restart();
        else throw Error("usage: app pause|resume|focus|blur|quit|restart");
    });
}

}  // namespace dw::app

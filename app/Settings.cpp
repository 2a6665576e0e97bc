/*
 * Finds, reads, checks and rewrites the `key = value` settings file. parseSettings fills a copy
 * and hands it over if every line reads, so one fault leaves the caller's settings as they were.
 * saveSettings puts each line through the same parser, changes the named keys, turns faulty lines
 * into comments and keeps the rest as it stands. New text reaches the disk through replaceFile,
 * which leaves the old file in place until the new one is complete.
 */
#include "Settings.h"

#include "platform/files/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string_view>

namespace dw::app {

namespace {
// A variable that is set but empty counts as unset. With XDG_CONFIG_HOME unset and HOME at
// /home/player, ".config" gives /home/player/.config.
std::filesystem::path xdgDir(const char* variable, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(variable); v && *v) return v;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / fallbackUnderHome;
    std::error_code error;  // an unusable TMPDIR leaves the current folder
    return std::filesystem::temp_directory_path(error);
}

// '\r' counts as blank, so files with Windows line ends read the same. Text of blanks alone gives
// an empty string.
std::string trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

std::optional<double> parseSeconds(const std::string& v) {
    double value = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be a number, so "5s" is refused. The range test is written as a negation
    // so that NaN, which from_chars accepts, fails it too. Callers narrow the range further.
    if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || !(value >= 0.1 && value <= 100 * 86400)) return std::nullopt;
    return value;
}

// "http://host..." or "https://host...": the only web addresses the game asks or opens.
bool isWebAddress(std::string_view v) {
    for (std::string_view scheme : {"http://", "https://"})
        if (v.starts_with(scheme) && v.size() > scheme.size()) return true;
    return false;
}

// Case matters: "on" is a flag, "On" gives no value.
std::optional<bool> parseFlag(const std::string& v) {
    if (v == "true" || v == "on" || v == "yes" || v == "1") return true;
    if (v == "false" || v == "off" || v == "no" || v == "0") return false;
    return std::nullopt;
}

/// The lines of `text`, each without its '\n' (a '\r' before it stays).
std::vector<std::string> linesOf(std::string_view text) {
    // A final '\n' adds no empty line: "a\nb\n" and "a\nb" both give "a" and "b", while "a\n\nb"
    // keeps the empty one between. saveSettings ends each line with '\n' again.
    std::vector<std::string> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

/// Whether the one line is read without a fault (a comment and a blank line are).
bool lineReads(const std::string& line) {
    // Using the full parser means that saving and loading agree on what a fault is. The values and
    // messages land in throwaway objects.
    Settings scratch;
    std::ostringstream ignored;
    return parseSettings(line, {}, scratch, ignored);
}

// Gives an empty key for blank lines, comments and lines without '=', so "# sound = on" is not
// taken for the sound setting.
std::string keyOf(const std::string& line) {
    std::string content = trim(line);
    auto eq = content.find('=');
    if (content.empty() || content[0] == '#' || eq == std::string::npos) return {};
    return trim(std::string_view(content).substr(0, eq));
}

/// Writes `text` to `file` in one step: a new file beside it, synced, renamed over it.
/// An existing file keeps its permissions; a new one is private to the player.
bool replaceFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    // A failure here is not looked at, because the open below then fails and supplies the message.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    struct stat info {};
    const mode_t mode = ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0600;
    // The new file must be in the same folder because a rename cannot cross file systems.
    const std::string temp = file.string() + ".new-" + std::to_string(::getpid());  // two games never share one
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool written = true;
    // One write may take just part of the text: if 600 of 1000 bytes go out, done becomes 600 and
    // the next round offers the other 400. An interrupted call is tried again; any other failure
    // ends the loop.
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that a crash cannot leave the file's name on contents that had
    // not reached the disk.
    written = written && ::fsync(fd) == 0;
    // Taken before close, which may overwrite errno.
    if (!written) error = std::strerror(errno);
    ::close(fd);
    if (written && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    // After any failure the unfinished copy is removed; the player's file has not been touched.
    if (!written) ::unlink(temp.c_str());
    return written;
}
}  // namespace

std::filesystem::path defaultSettingsFile() { return xdgDir("XDG_CONFIG_HOME", ".config") / "dicewall" / "settings.conf"; }
std::filesystem::path defaultDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share") / "dicewall"; }

Settings defaultSettings() {
    Settings s;
    s.dataDir = defaultDataDir();
    return s;
}

// Returns true once the new text is in place. A missing file counts as an empty one, so the first
// change creates it; on a false return the settings file is as it was.
bool saveSettings(const std::filesystem::path& file, const std::vector<SettingChange>& changes, std::ostream& report) {
    std::string original;
    auto contents = files::readInputFile(file);
    if (auto* problem = std::get_if<files::InputProblem>(&contents)) {
        // A file that exists but cannot be read must stop the save: going on from empty text would
        // replace the player's other settings.
        if (problem->kind != files::InputProblem::Kind::Missing) {
            report << file.string() << ": " << problem->message << "; the settings are not saved\n";
            return false;
        }
    } else original = std::get<std::string>(contents);
    const std::string_view body = files::withoutByteOrderMark(original);
    std::vector<std::string> lines = linesOf(body);
    std::vector<bool> written(changes.size(), false);
    bool faulty = false;
    for (std::string& line : lines) {
        // One fault makes parseSettings refuse the whole file, so the line becomes a comment:
        // "sound = loud" turns into "# not understood: sound = loud". An overlong line is not
        // copied, since length is checked on comments too.
        if (!lineReads(line)) {
            faulty = true;
            line = line.size() > files::kMaxLineLength ? "# not understood: a line too long to keep here" : "# not understood: " + line;
            continue;
        }
        const std::string key = keyOf(line);
        // Every line with the key is rewritten, not just the first: the parser lets the last of
        // several win, so a stale duplicate further down would undo the change.
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].key != key) continue;
            // Keeps the line's own ending: "sound=on\r" changed to off becomes "sound = off\r".
            const bool carriageReturn = !line.empty() && line.back() == '\r';
            line = key + " = " + changes[i].value + (carriageReturn ? "\r" : "");
            written[i] = true;
        }
    }
    // Keys that no line held go at the end; for a missing file these lines are the whole text.
    for (std::size_t i = 0; i < changes.size(); ++i)
        if (!written[i]) lines.push_back(changes[i].key + " = " + changes[i].value);
    std::string text(original.substr(0, original.size() - body.size()));  // the byte-order mark, if any
    for (const std::string& line : lines) text += line + "\n";

    std::string error;
    // The copy comes before the rewrite, and if it fails the file is left alone, so the faulty
    // lines are not lost. The copy holds the original bytes, with any byte-order mark.
    if (faulty) {
        const std::filesystem::path kept = file.string() + ".bad";
        if (!replaceFile(kept, original, error)) {
            report << kept.string() << ": cannot be written (" << error << "); " << file.string()
                   << " has faulty lines and is left alone, the settings are not saved\n";
            return false;
        }
        report << file.string() << ": faulty lines turned into comments; the file as it was is kept in " << kept.string() << "\n";
    }
    if (!replaceFile(file, text, error)) {
        report << file.string() << ": cannot be written (" << error << "); the settings are not saved\n";
        return false;
    }
    return true;
}

// No file is normal and gives Used with `settings` unchanged. A file that is Unreadable, or has
// faulty lines, is Ignored; the other input problems give Refused, so the caller can tell them
// apart.
SettingsFile readSettingsFile(const std::filesystem::path& file, Settings& settings, std::ostream& report) {
    auto contents = files::readInputFile(file);
    if (auto* problem = std::get_if<files::InputProblem>(&contents)) {
        if (problem->kind == files::InputProblem::Kind::Missing) return SettingsFile::Used;
        report << file.string() << ": " << problem->message << "; settings not read\n";
        const bool refused = problem->kind != files::InputProblem::Kind::Unreadable;
        return refused ? SettingsFile::Refused : SettingsFile::Ignored;
    }
    return parseSettings(std::get<std::string>(contents), file, settings, report) ? SettingsFile::Used : SettingsFile::Ignored;
}

bool parseSettings(std::string_view text, const std::filesystem::path& file, Settings& settings, std::ostream& report) {
    // Starts from the caller's values, so a key the text leaves out keeps what it had; of a
    // repeated key the last line counts.
    Settings read = settings;
    bool ok = true;
    // Records the fault and lets the loop go on, so one pass reports the faults of all lines.
    auto problem = [&](int line, const std::string& message) {
        report << file.string() << ":" << line << ": " << message << "\n";
        ok = false;
    };
    std::istringstream in(std::string(files::withoutByteOrderMark(text)));
    std::string lineText;
    for (int line = 1; std::getline(in, lineText); ++line) {
        if (lineText.size() > files::kMaxLineLength) {
            problem(line, "longer than " + std::to_string(files::kMaxLineLength) + " bytes");
            continue;
        }
        std::string content = trim(lineText);
        if (content.empty() || content[0] == '#') continue;
        // Splits at the first '=', so a value may contain more: "data_dir = /a=b" gives "/a=b".
        auto eq = content.find('=');
        if (eq == std::string::npos) {
            problem(line, "expected `key = value`");
            continue;
        }
        std::string key = trim(std::string_view(content).substr(0, eq));
        std::string value = trim(std::string_view(content).substr(eq + 1));
        if (key == "data_dir") {
            // Relative to whatever folder the game happened to start in, the save would wander.
            if (!std::filesystem::path(value).is_absolute()) problem(line, "data_dir must be an absolute path");
            // Stored even after a fault, here and for other text values below; that does no harm
            // because a copy with a fault is thrown away.
            read.dataDir = value;
        } else if (key == "language") {
            if (value != "en" && value != "ru" && value != "system" && !value.empty()) problem(line, "language must be en, ru or system");
            // "system" and an empty value both become the empty code, which Game::chooseLanguage
            // resolves to the system's language.
            read.language = value == "system" ? "" : value;
        } else if (key == "sound") {
            if (auto flag = parseFlag(value)) read.sound = *flag;
            else problem(line, "sound must be on or off");
        } else if (key == "full_screen") {
            if (auto flag = parseFlag(value)) read.fullScreen = *flag;
            else problem(line, "full_screen must be on or off");
        } else if (key == "strict") {
            if (auto flag = parseFlag(value)) read.strict = *flag;
            else problem(line, "strict must be on or off");
        } else if (key == "time_endpoint") {
            if (!value.empty() && value != "none" && !isWebAddress(value))
                problem(line, "time_endpoint must be none or an http:// or https:// address");
            read.timeEndpoint = value;
        } else if (key == "adverts") {
            if (value != "fake" && value != "none" && value != "instant") problem(line, "adverts must be fake, instant or none");
            read.adverts = value;
        } else if (key == "store_key") read.storeKey = value;
        else if (key == "privacy_url") {
            if (!value.empty() && !isWebAddress(value)) problem(line, "privacy_url must be an http:// or https:// address");
            read.privacyUrl = value;
        } else if (key == "web_timeout" || key == "web_connect_timeout") {
            auto seconds = parseSeconds(value);
            // The lower bound comes from parseSeconds: 0.05 gives no value at all, while 700
            // parses and is refused by the 600 here.
            if (!seconds || *seconds > 600) problem(line, key + " must be a number of seconds from 0.1 to 600");
            else (key == "web_timeout" ? read.webTimeout : read.webConnectTimeout) = *seconds;
        } else if (key == "mission_cycle") {
            auto seconds = parseSeconds(value);
            // parseSeconds also lets fractions through, so 0.5 fails the lower bound and 90.5 the
            // floor test. The upper bound keeps the cast to 32 bits within range.
            if (!seconds || *seconds < 1 || *seconds > 100 * 86400 || *seconds != std::floor(*seconds))
                problem(line, "mission_cycle must be a whole number of seconds from 1 to 8640000");
            else read.missionCycle = static_cast<std::int32_t>(*seconds);
        } else problem(line, "unknown setting '" + key + "'");
    }
    if (ok) settings = read;
    else report << file.string() << ": settings ignored, using the defaults\n";
    return ok;
}

}  // namespace dw::app

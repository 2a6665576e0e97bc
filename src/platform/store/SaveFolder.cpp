/*
 * Does the file work around a save: makes its folder, moves a bad file out of the way under an
 * unused name, and clears temporaries that a killed run left. moveAside takes the database's
 * companion files along and syncs the folder at the end. temporaryPattern and
 * removeStaleTemporaries must agree on the form of a temporary name, so both build on
 * temporaryLetters.
 */
#include "platform/store/SaveFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <ctime>

namespace dw::store {
namespace fs = std::filesystem;
namespace {
// SQLite keeps its write-ahead log and shared memory beside the database under these suffixes.
constexpr std::array<const char*, 2> companions = {"-wal", "-shm"};
constexpr std::size_t temporaryLetters = 6;  // mkstemp's XXXXXX
// The age limit spares a temporary that another start of the game is still writing.
constexpr auto staleAfter = std::chrono::minutes(1);

fs::path withSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

// Looks at the link itself and not its target, so a dangling link also counts as taken. The
// companion names must be free too, because moveAside renames those files to match and a rename
// would replace what is there.
bool taken(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* companion : companions)
        if (fs::exists(fs::symlink_status(withSuffix(base, companion), ec))) return true;
    return false;
}

fs::path freeAsideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".damaged-" + utcStamp());
    fs::path name = base;
    // The first choice has no number; if it is taken, "-2" is tried, then "-3" and so on.
    for (int n = 2; taken(name); ++n) name = withSuffix(base, "-" + std::to_string(n));
    return name;
}

// "<name>.XXXXXX" or "<name>.XXXXXX-journal", XXXXXX being mkstemp's letters and digits.
bool isTemporaryOf(std::string_view candidate, std::string_view name) {
    // For "save.key" a candidate needs at least 8 + 1 + 6 = 15 characters, so the dot and the six
    // letters can be read below without running past the end.
    if (!candidate.starts_with(name) || candidate.size() < name.size() + 1 + temporaryLetters) return false;
    candidate.remove_prefix(name.size());
    if (candidate.front() != '.') return false;
    candidate.remove_prefix(1);
    for (std::size_t i = 0; i < temporaryLetters; ++i)
        if (!std::isalnum(static_cast<unsigned char>(candidate[i]))) return false;
    candidate.remove_prefix(temporaryLetters);
    return candidate.empty() || candidate == "-journal";
}
}  // namespace

std::optional<std::string> prepareFolder(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return std::nullopt;
    // A missing folder is the normal first start and goes on to be created; other errors end here.
    if (ec && ec != std::errc::no_such_file_or_directory) return ec.message();
    // create_directories also returns false when the folder already exists, for example because
    // another start just made it, so the folder is looked for once more before this counts as a
    // failure.
    if (!fs::create_directories(dir, ec)) {
        std::error_code again;
        if (fs::is_directory(dir, again)) return std::nullopt;
        return ec ? ec.message() : "not a folder";
    }
    // Only a folder made here is narrowed; a folder the player chose keeps its rights.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return std::nullopt;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return {text.data(), length};
}

MovedAside moveAside(const fs::path& file) {
    const fs::path to = freeAsideName(file);
    std::error_code ec;
    fs::rename(file, to, ec);
    if (ec) return {{}, ec.message()};
    // A log left beside a new save would be replayed into it, so a companion that
    // cannot move fails the whole move.
    for (const char* companion : companions) {
        const fs::path from = withSuffix(file, companion);
        // A missing companion is normal and is skipped.
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(to, companion), ec);
        if (ec) return {{}, ec.message()};
    }
    // Makes the renames durable, so a power cut does not bring the old name back.
    syncFolder(file.parent_path());
    return {to, {}};
}

void syncFolder(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder. Failures are
    // ignored, so callers get no word of whether the sync worked.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string temporaryPattern(const fs::path& file) { return file.string() + "." + std::string(temporaryLetters, 'X'); }

void removeStaleTemporaries(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    // The error_code forms keep the walk from throwing; a folder that cannot be listed just ends
    // the loop.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        // Each entry has its own error code, so trouble with one file does not end the walk over
        // the others.
        if (!isTemporaryOf(it->path().filename().string(), name) || !it->is_regular_file(entryError)) continue;
        const auto written = fs::last_write_time(it->path(), entryError);
        if (!entryError && now - written >= staleAfter) fs::remove(it->path(), entryError);
    }
}

}  // namespace dw::store

/*
 * Finds the sealing key of a save folder, or makes one when there is none. loadOrMakeKeyFile reads
 * the key file and, when it is absent or has the wrong size, draws a random key that gets its
 * final name only after its bytes are synced. If another start placed a key first, the loop goes
 * round and reads that one. When reading, moving aside or placing fails, the caller gets no key
 * and the report gets a line saying why.
 */
#include "platform/store/KeyFile.h"

#include "platform/store/SaveFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace dw::store {
namespace fs = std::filesystem;
namespace {
constexpr const char* keyFileName = "save.key";

std::string lastError() { return std::strerror(errno); }

// One of four outcomes: a key, missing, an error, or none of these, which means the file was read
// but has the wrong size.
struct KeyRead {
    std::optional<SealingKey> key;
    bool missing = false;
    std::size_t size = 0;  ///< bytes found when the file has the wrong size
    std::string error;     ///< set when the file exists but cannot be read
};

// Reads at most one byte more than a key, enough to tell a wrong size.
KeyRead readKeyFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return {std::nullopt, true, 0, {}};
        return {std::nullopt, false, 0, lastError()};
    }
    std::array<unsigned char, SealingKey::size + 1> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close, which may change errno.
            const std::string error = lastError();
            ::close(fd);
            return {std::nullopt, false, 0, error};
        }
        // End of the file; a file shorter than a key leaves the loop here with its true size in
        // got.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    KeyRead read;
    read.key = SealingKey::fromBytes(std::span(bytes.data(), got));
    read.size = got;
    std::memset(bytes.data(), 0, bytes.size());
    return read;
}

// write may take only part of the bytes, so this goes on from where it stopped; an interrupted
// call is repeated, and any other error or a zero count gives up.
bool writeAll(int fd, std::span<const unsigned char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class Placed {
    Yes,
    AlreadyThere,
    Failed
};

// Written to a private temporary file, made durable, then linked into place: link never
// replaces a key another start of the game made in the meantime.
Placed placeNewKey(const fs::path& dir, const SealingKey& key, std::string& error) {
    // mkstemp replaces the pattern in temp with the name it chose, which the link, rename and
    // unlink below rely on.
    std::string temp = temporaryPattern(dir / keyFileName);
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) {
        error = lastError();
        return Placed::Failed;
    }
    // Synced before the file gets its final name, so a power cut cannot leave that name on a key
    // whose bytes never reached the disk.
    const bool written = writeAll(fd, key.bytes()) && ::fsync(fd) == 0;
    if (!written) error = lastError();
    ::close(fd);
    Placed placed = Placed::Failed;
    if (written) {
        const fs::path file = dir / keyFileName;
        // NOLINTNEXTLINE(bugprone-branch-clone): placed by a link, or by the rename further down
        if (::link(temp.c_str(), file.c_str()) == 0) placed = Placed::Yes;
        else if (errno == EEXIST) placed = Placed::AlreadyThere;
        else if (::rename(temp.c_str(), file.c_str()) == 0) placed = Placed::Yes;  // no hard links here
        else error = lastError();
    }
    ::unlink(temp.c_str());
    // The earlier fsync covered the file's contents, not its new name, which is an entry of the
    // folder.
    if (placed == Placed::Yes) syncFolder(dir);
    return placed;
}

// The mask 077 picks the rights of group and others: 0644 leaves 044 and is cut to 0600, while
// 0600 leaves 0 and returns early. If the change fails, the key is still used and nothing is
// reported.
void keepPrivate(const fs::path& file, SaveReport& report) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || (info.st_mode & 077) == 0) return;
    if (::chmod(file.c_str(), S_IRUSR | S_IWUSR) == 0)
        report.line(fmt::format("{} could be read by other users; it is now private to you", file.string()));
}
}  // namespace

std::optional<SealingKey> loadOrMakeKeyFile(const fs::path& dir, SaveReport& report) {
    const fs::path file = dir / keyFileName;
    removeStaleTemporaries(dir, keyFileName);
    // The second round is there to read a key that another start placed between this one's read
    // and its link.
    for (int attempt = 0; attempt < 2; ++attempt) {
        KeyRead read = readKeyFile(file);
        if (read.key) {
            keepPrivate(file, report);
            return read.key;
        }
        // An unreadable file stays where it is and no new key is made: it may well hold the right
        // key, and a save sealed with it could not be opened with another.
        if (!read.error.empty()) {
            report.line(fmt::format("cannot read the sealing key {} ({})", file.string(), read.error));
            return std::nullopt;
        }
        if (!read.missing) {
            // The old file has to leave its name first, or the link in placeNewKey would find it
            // there and report AlreadyThere.
            const MovedAside moved = moveAside(file);
            if (moved.to.empty()) {
                report.line(fmt::format("the sealing key {} has {} bytes instead of {} and cannot be moved aside ({})",
                                        file.string(), read.size, SealingKey::size, moved.error));
                return std::nullopt;
            }
            report.line(fmt::format("the sealing key {} had {} bytes instead of {}; moved it aside to {} and made a "
                                    "new key (a save sealed with the old key cannot be read)",
                                    file.string(), read.size, SealingKey::size, moved.to.string()));
        }
        const SealingKey key = SealingKey::random();
        std::string error;
        switch (placeNewKey(dir, key, error)) {
            case Placed::Yes: return key;
            // Inside the switch, continue belongs to the for loop; the key drawn here is dropped
            // for the one on disk.
            case Placed::AlreadyThere: continue;  // another start made one first: use it
            case Placed::Failed:
                report.line(fmt::format("cannot make the sealing key {} ({})", file.string(), error));
                return std::nullopt;
        }
    }
    // Reached only when both rounds found the name taken at the moment of placing.
    report.line(fmt::format("cannot settle on a sealing key in {}", dir.string()));
    return std::nullopt;
}

}  // namespace dw::store

// The save folder's lock: flock on save.lock, with the holder's process id written inside.
#include "platform/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace dw::store {
namespace {
constexpr const char* lockFileName = "save.lock";

// Accepts a positive number that ends the text or is followed by a newline: "42\n" gives 42, while
// "42x", "0" and an empty file name nobody.
std::optional<pid_t> holderNamedIn(int fd) {
    std::array<char, 32> text{};
    const ssize_t got = ::pread(fd, text.data(), text.size() - 1, 0);
    if (got <= 0) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + got, pid);
    if (error != std::errc{} || pid <= 0 || (end != text.data() + got && *end != '\n')) return std::nullopt;
    return pid;
}

void nameHolder(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter id would leave the tail of a longer one: "99\n" over "12345\n"
    // would read "99\n45\n". A failure here costs only the name, not the lock.
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
        const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
}
}  // namespace

std::variant<std::unique_ptr<FolderLock>, FolderLock::Refused> FolderLock::take(const std::filesystem::path& dir) {
    const auto file = dir / lockFileName;
    // Opened without O_TRUNC, as the file may name a living holder. O_CLOEXEC keeps a program
    // started by the game from inheriting the descriptor and, with it, the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Refused{false, std::nullopt, std::strerror(errno)};
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        Refused refused{held, held ? holderNamedIn(fd) : std::nullopt, std::strerror(errno)};
        ::close(fd);
        return refused;
    }
    // Written only under the lock, so a refused game never overwrites the holder's id.
    nameHolder(fd);
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the file lets the lock go; the process id stays behind until the next holder.
FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace dw::store

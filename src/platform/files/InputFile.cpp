/*
 * Turns a path into either the file's whole text or an InputProblem saying why there is none.
 * readInputFile opens the file, asks the open descriptor for its kind and size, then counts the
 * bytes again while reading, since a file can grow after its size was taken. It leaves a
 * byte-order mark in place; withoutByteOrderMark takes that off as a separate step.
 */
#include "platform/files/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dw::files {
namespace {
std::string whatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

InputProblem tooLarge() {
    return {InputProblem::Kind::TooLarge, "is larger than " + std::to_string(kMaxInputBytes / (1024 * 1024)) + " MiB"};
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

// Opened without blocking, so a pipe with no writer cannot hang the game, and examined
// through the open descriptor, so what is checked is what is read.
std::variant<std::string, InputProblem> readInputFile(const std::filesystem::path& file) {
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        if (errno == ENOENT) return InputProblem{InputProblem::Kind::Missing, "does not exist"};
        if (errno == EISDIR) return InputProblem{InputProblem::Kind::NotAFile, "is a directory, not a file"};
        return InputProblem{InputProblem::Kind::Unreadable, std::string("cannot be opened: ") + std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0)
        return InputProblem{InputProblem::Kind::Unreadable, std::string("cannot be examined: ") + std::strerror(errno)};
    if (!S_ISREG(info.st_mode)) return InputProblem{InputProblem::Kind::NotAFile, whatItIs(info.st_mode)};
    if (static_cast<std::size_t>(info.st_size) > kMaxInputBytes) return tooLarge();
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');  // one byte more tells a file that grew
    std::size_t got = 0;
    // With a reported size of 0 the buffer is 1 byte; if a byte arrives it doubles to 2, 4, 8 and
    // so on, up to the limit plus one. A file that is really empty reads 0 at once and gives an
    // empty text.
    while (got < text.size()) {
        const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
        // A signal can interrupt a read before a byte arrives; that is no failure, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return InputProblem{InputProblem::Kind::Unreadable, std::string("cannot be read: ") + std::strerror(errno)};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > kMaxInputBytes) return tooLarge();
        if (got == text.size()) text.resize(std::min(text.size() * 2, kMaxInputBytes + 1));
    }
    text.resize(got);
    return text;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (text.starts_with(mark)) text.remove_prefix(mark.size());
    return text;
}

}  // namespace dw::files

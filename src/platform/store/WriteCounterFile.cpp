/*
 * Keeps one sealed number in a small file that stays open for the object's lifetime. Opening reads
 * and unseals the number left there, falling back to 0, and record() overwrites it from the start
 * of the file. Both sides must use the same value kind and name, or the seal check would not
 * match.
 */
#include "platform/store/WriteCounterFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace dw::store {
namespace {
constexpr const char* counterFileName = "save.counter";
constexpr std::string_view counterName = "writes";
}  // namespace

std::unique_ptr<WriteCounterFile> WriteCounterFile::open(const std::filesystem::path& dir, const Sealer& sealer,
                                                         SaveReport& report) {
    const auto file = dir / counterFileName;
    // O_NOFOLLOW makes the open fail when the file name itself is a symbolic link; 0600 limits a
    // newly made file to its owner.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        report.line(fmt::format("cannot keep the save's write counter {} ({}); an older copy of the save put back "
                                "would not be noticed",
                                file.string(), std::strerror(errno)));
        return nullptr;
    }
    std::array<unsigned char, 128> bytes{};
    const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
    std::uint64_t recorded = 0;
    // A new file yields 0 bytes and a failed read -1; both leave the number at 0 without a report.
    if (got > 0) {
        const auto opened = sealer.open(ValueKind::WriteCounter, counterName,
                                        std::span(bytes.data(), static_cast<std::size_t>(got)));
        if (opened) recorded = opened->write;
        else report.line(fmt::format("the save's write counter {} failed its seal check; it starts again", file.string()));
    }
    // The constructor is private, so make_unique could not call it. The object now owns the
    // descriptor and closes it when destroyed.
    return std::unique_ptr<WriteCounterFile>(new WriteCounterFile(fd, sealer, recorded));
}

WriteCounterFile::~WriteCounterFile() { ::close(fd_); }

// Every sealed counter has the same size, so writing in place never leaves a longer tail.
void WriteCounterFile::record(std::uint64_t write) {
    const auto blob = sealer_.seal(ValueKind::WriteCounter, counterName, 0, write);
    // The number in memory moves on only when the whole blob was written.
    if (::pwrite(fd_, blob.data(), blob.size(), 0) == static_cast<ssize_t>(blob.size())) recorded_ = write;
}

}  // namespace dw::store

// The save's write counter and its sealed twin: reading them at start, with every way one
// of them can be missing, emptied or damaged told apart, and writing both after a commit.
#include "platform/store/WriteCounterFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace dw::store {
namespace {
constexpr const char* counterFileName = "save.counter";
constexpr const char* marksFileName = "save.marks";
constexpr std::string_view counterName = "writes";
constexpr std::string_view marksName = "marks";

// How a record was found. Missing covers a file that was just made or cannot be opened, and Empty
// also covers a failed read. Damaged is set only by WriteCounterFile::open, once the bytes fail to
// unseal.
enum class Found : std::uint8_t {
    Missing,
    Empty,
    Damaged,
    Read
};
struct Record {
    Found found = Found::Missing;
    std::span<const unsigned char> bytes;
};

// The content of the second record; checkpointed is never above lastWrite, and openMarks refuses a
// pair that breaks this.
struct Marks {
    std::uint64_t lastWrite = 0;
    std::uint64_t checkpointed = 0;
};

// Appends the number as eight bytes, lowest first, whatever the machine's own order: 258 becomes
// 2, 1 and six zeros.
void put(std::vector<unsigned char>& out, std::uint64_t bits) {
    for (std::size_t i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// The reverse of put, building from the highest byte down; the span must hold at least eight
// bytes.
std::uint64_t take(std::span<const unsigned char> bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = 8; i-- > 0;) bits = bits << 8 | bytes[i];
    return bits;
}

// Seals sixteen bytes, lastWrite first and checkpointed second; openMarks splits them at the same
// place.
std::vector<unsigned char> sealMarks(const Sealer& sealer, Marks marks) {
    std::vector<unsigned char> bytes;
    put(bytes, marks.lastWrite);
    put(bytes, marks.checkpointed);
    return sealer.sealBytes(ValueKind::WriteCounter, marksName, bytes);
}

// Gives nothing when the seal fails, the length is not 16 or the numbers are out of order, so a
// caller sees one kind of damage.
std::optional<Marks> openMarks(const Sealer& sealer, std::span<const unsigned char> blob) {
    const auto bytes = sealer.openBytes(ValueKind::WriteCounter, marksName, blob);
    if (!bytes || bytes->size() != 16) return std::nullopt;
    const std::span<const unsigned char> all(*bytes);
    const Marks marks{take(all.first(8)), take(all.subspan(8))};
    if (marks.checkpointed > marks.lastWrite) return std::nullopt;
    return marks;
}

// Opens (making it when missing) and reads one record; -1 when it cannot be opened.
int openRecord(const std::filesystem::path& file, bool& existed) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    existed = fd >= 0;
    // Only a missing file is made. Any other failure, such as no permission or a symbolic link
    // refused by O_NOFOLLOW, is returned as it is, with errno telling why.
    if (fd < 0 && errno == ENOENT) fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd;
}

struct ReadRecord {
    int fd = -1;
    Found found = Found::Missing;
    std::vector<unsigned char> bytes;
};

// The descriptor is handed on open, since record writes through it later; a file made just now
// returns at once as Missing.
ReadRecord readRecord(const std::filesystem::path& file) {
    ReadRecord read;
    bool existed = false;
    read.fd = openRecord(file, existed);
    if (read.fd < 0 || !existed) return read;
    std::array<unsigned char, 128> bytes{};
    const ssize_t got = ::pread(read.fd, bytes.data(), bytes.size(), 0);
    read.found = got > 0 ? Found::Read : Found::Empty;
    if (got > 0) read.bytes.assign(bytes.begin(), bytes.begin() + got);
    return read;
}

const char* howLost(Found found) { return found == Found::Damaged ? "failed its seal check" : "was emptied or removed"; }
}  // namespace

std::unique_ptr<WriteCounterFile> WriteCounterFile::open(const std::filesystem::path& dir, const Sealer& sealer,
                                                         SaveReport& report) {
    const auto counterFile = dir / counterFileName;
    ReadRecord counter = readRecord(counterFile);
    if (counter.fd < 0) {
        report.line(fmt::format("cannot keep the save's write counter {} ({}); an older copy of the save put back "
                                "would not be noticed",
                                counterFile.string(), std::strerror(errno)));
        return nullptr;
    }
    // A second record that cannot be opened is no reason to give up: its descriptor stays -1 and
    // record skips it.
    ReadRecord marks = readRecord(dir / marksFileName);
    // From here on the object owns both descriptors and closes them in its destructor.
    std::unique_ptr<WriteCounterFile> file(new WriteCounterFile(counter.fd, marks.fd, sealer));

    std::optional<std::uint64_t> counted;
    if (counter.found == Found::Read) {
        if (const auto opened = sealer.open(ValueKind::WriteCounter, counterName, counter.bytes)) counted = opened->write;
        else counter.found = Found::Damaged;
    }
    std::optional<Marks> marked;
    if (marks.found == Found::Read) {
        marked = openMarks(sealer, marks.bytes);
        if (!marked) marks.found = Found::Damaged;
    }

    // The two files are written one after the other, so one may lag when the game is killed in
    // between; the higher number wins. With 42 in the counter and 41 in the marks, 42 is recorded.
    file->recorded_ = std::max(counted.value_or(0), marked ? marked->lastWrite : 0);
    // Without the second record (a save of an earlier version, or one removed) no write is
    // known to be past the log: only the counter's number stands.
    file->checkpointed_ = marked ? std::min(marked->checkpointed, file->recorded_) : file->recorded_;
    if (!counted && marked)
        report.line(fmt::format("the save's write counter {} {}; its sealed copy in {} says the last write was {}",
                                counterFile.string(), howLost(counter.found), marksFileName, marked->lastWrite));
    else if (!counted && counter.found == Found::Damaged)
        report.line(fmt::format("the save's write counter {} failed its seal check; it starts again", counterFile.string()));
    // A Missing second record is passed over in silence, since a save from before that record
    // existed has none either.
    if (counted && !marked && marks.found != Found::Missing)
        report.line(fmt::format("the save's second write record {} {}; the write counter stands in",
                                (dir / marksFileName).string(), howLost(marks.found)));
    // This also holds on a first run, when both files were only just made; nothing here tells a
    // new save from an old one.
    file->lost_ = !counted && !marked;
    return file;
}

WriteCounterFile::~WriteCounterFile() {
    ::close(counterFd_);
    // Only this descriptor can be -1, because open returns before making an object without a
    // counter.
    if (marksFd_ >= 0) ::close(marksFd_);
}

// Every sealed record of a kind has the same size, so writing in place never leaves a longer tail.
void WriteCounterFile::record(std::uint64_t write, std::uint64_t checkpointed) {
    // Keeps the order that openMarks insists on: record(5, 9) stores 5 and 5.
    checkpointed = std::min(checkpointed, write);
    const auto counter = sealer_.seal(ValueKind::WriteCounter, counterName, 0, write);
    const bool counted = ::pwrite(counterFd_, counter.data(), counter.size(), 0) == static_cast<ssize_t>(counter.size());
    if (marksFd_ >= 0) {
        const auto marks = sealMarks(sealer_, {write, checkpointed});
        [[maybe_unused]] const ssize_t written = ::pwrite(marksFd_, marks.data(), marks.size(), 0);
    }
    // A failed or short write of the counter leaves the numbers in memory as they were.
    if (counted) {
        recorded_ = write;
        checkpointed_ = checkpointed;
    }
}

}  // namespace dw::store

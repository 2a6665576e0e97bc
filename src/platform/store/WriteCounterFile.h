#pragma once
// The number of the save's last write, kept outside the save beside the key file. A whole
// save file copied back from earlier holds a lower number than this file, which is how
// the game tells it from the latest save. The number is written after each commit without
// a disk sync of its own: after a power cut it may lag behind the save (which only weakens
// the check), but it is never ahead of it.
#include "platform/store/SaveReport.h"
#include "platform/store/Sealer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace dw::store {

class WriteCounterFile {
public:
    /// Opens or makes the counter in `dir`; null when it cannot (reported), and the save
    /// then goes without the check.
    static std::unique_ptr<WriteCounterFile> open(const std::filesystem::path& dir, const Sealer& sealer,
                                                  SaveReport& report);
    ~WriteCounterFile();
    WriteCounterFile(const WriteCounterFile&) = delete;
    WriteCounterFile& operator=(const WriteCounterFile&) = delete;

    /// The last write recorded by an earlier run; 0 when there is none yet.
    std::uint64_t recorded() const { return recorded_; }
    void record(std::uint64_t write);

private:
    WriteCounterFile(int fd, const Sealer& sealer, std::uint64_t recorded) : fd_(fd), sealer_(sealer), recorded_(recorded) {}

    int fd_;
    Sealer sealer_;
    std::uint64_t recorded_;
};

}  // namespace dw::store

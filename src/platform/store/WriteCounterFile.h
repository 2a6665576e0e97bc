#pragma once
// The number of the save's last write, kept outside the save in two sealed places beside
// the key file: `save.counter` (the last write) and `save.marks` (the last write again, and
// the last write known to be in the save file itself, past its log). A whole save file
// copied back from earlier holds a lower number than these, which is how the game tells it
// from the latest save; deleting or emptying one of the two is caught by the other. The
// checkpointed number tells an honest accident from a copy: a save whose log was lost (a
// killed game's "-wal" removed) still holds every write up to its last checkpoint, while an
// earlier copy holds less. Both are written after each commit without a disk sync of their
// own: after a power cut they may lag behind the save (which only weakens the check), but
// they are never ahead of it.
#include "platform/store/SaveReport.h"
#include "platform/store/Sealer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace dw::store {

class WriteCounterFile {
public:
    /// Opens or makes both records in `dir`; null when the counter cannot be kept
    /// (reported), and the save then goes without the check.
    static std::unique_ptr<WriteCounterFile> open(const std::filesystem::path& dir, const Sealer& sealer,
                                                  SaveReport& report);
    ~WriteCounterFile();
    WriteCounterFile(const WriteCounterFile&) = delete;
    WriteCounterFile& operator=(const WriteCounterFile&) = delete;

    /// The last write recorded by an earlier run, the higher of the two places; 0 when
    /// there is none yet.
    std::uint64_t recorded() const { return recorded_; }
    /// The last write an earlier run knew to be in the save file itself. Without the
    /// second record (a save of an earlier version) it is taken to be the last write.
    std::uint64_t checkpointed() const { return checkpointed_; }
    /// Both records were missing while the save they count is no new one.
    bool lost() const { return lost_; }

    /// The save's last write, and the last one in the save file itself, in both places.
    void record(std::uint64_t write, std::uint64_t checkpointed);
    /// The save's last write, keeping the checkpointed number.
    void record(std::uint64_t write) { record(write, checkpointed_); }

private:
    WriteCounterFile(int counterFd, int marksFd, const Sealer& sealer)
        : counterFd_(counterFd), marksFd_(marksFd), sealer_(sealer) {}

    int counterFd_;
    int marksFd_;  ///< -1 when the second record cannot be kept
    Sealer sealer_;
    std::uint64_t recorded_ = 0;
    std::uint64_t checkpointed_ = 0;
    bool lost_ = false;
};

}  // namespace dw::store

#pragma once
// The save folder held by one running game: an advisory lock on "<save folder>/save.lock",
// taken at start and held until the save closes. The holder writes its process id into the
// file, so a second game on the same folder can say who holds it. The lock goes with the
// process, so a killed game never leaves the folder locked.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <variant>

namespace dw::store {

class FolderLock {
public:
    /// Why the folder could not be locked: held by another game (its process id when the
    /// lock file names one), or the lock file cannot be made.
    struct Refused {
        bool held = false;
        std::optional<pid_t> holder;
        std::string reason;
    };
    static std::variant<std::unique_ptr<FolderLock>, Refused> take(const std::filesystem::path& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace dw::store

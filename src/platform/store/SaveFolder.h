#pragma once
// The save folder on disk: making it private to the player, and setting damaged files
// aside under a name that says when, never overwriting or deleting anything.
#include <filesystem>
#include <optional>
#include <string>

namespace dw::store {

/// Creates the folder when missing (owner-only); the reason when it cannot be used.
std::optional<std::string> prepareFolder(const std::filesystem::path& dir);

/// The current UTC time as "20250131T235959Z".
std::string utcStamp();

struct MovedAside {
    std::filesystem::path to;  ///< empty when the move failed
    std::string error;
};
/// Renames `file` to "<file>.damaged-<UTC stamp>" (with "-2", "-3"... when taken), taking
/// its SQLite companions "-wal" and "-shm" along under the same new name.
MovedAside moveAside(const std::filesystem::path& file);

/// Makes renames and new files in `dir` durable.
void syncFolder(const std::filesystem::path& dir);

}  // namespace dw::store

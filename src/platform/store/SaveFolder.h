#pragma once
// The save folder on disk: making it private to the player, setting damaged files aside
// under a name that says when (never overwriting or deleting them), and clearing the
// temporary files an interrupted start left behind. Nothing here throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

/// The mkstemp pattern of a file being made in place of `file`: "<file>.XXXXXX".
std::string temporaryPattern(const std::filesystem::path& file);
/// Removes the temporary files "<name>.XXXXXX" (and a "-journal" beside one) left in `dir`
/// by a start that was killed while making `name`. Only those a minute old go: a younger
/// one may belong to another start of the game that is still at work.
void removeStaleTemporaries(const std::filesystem::path& dir, std::string_view name);

}  // namespace dw::store

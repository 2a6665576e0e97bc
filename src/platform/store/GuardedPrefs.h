#pragma once
// The game's persistent stores. GuardedPrefs holds every number and flag of a player's
// progress, sealed so that an edited, truncated, swapped, deleted or replayed value reads
// as its default (and is reported); Prefs holds the plain text timestamps. A write is seen
// by every read at once and reaches the disk when its frame commits: all writes of a frame
// go out in one transaction, so a kill leaves the save as it was at the end of some frame.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dw::store {

using StoredValue = std::variant<std::int32_t, bool>;

class GuardedPrefs {
public:
    virtual ~GuardedPrefs() = default;
    virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue) = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual bool getBool(std::string_view key, bool defaultValue) = 0;
    virtual void setBool(std::string_view key, bool value) = 0;
    /// True when the key holds a readable value (of either type).
    virtual bool hasKey(std::string_view key) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    /// The stored value as it is, for the console and tests; nullopt when absent or unreadable.
    virtual std::optional<StoredValue> peek(std::string_view key) = 0;
    /// How many sealed values failed to open (edited, truncated or swapped) since start.
    /// Each damaged value counts once, however often it is read; so does reading a key
    /// with the other type (a flag as a number or a number as a flag).
    virtual int tamperedReads() const = 0;
};

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) = 0;
    virtual void deleteKey(std::string_view key) = 0;
};

/// The frames of a save: commit() writes every change of both stores since the last
/// commit in one transaction (nothing when nothing changed). The engine tells the end of
/// each frame with frameEnded() and commits at once on pause, quit and scene change.
class SaveFrame {
public:
    virtual ~SaveFrame() = default;
    virtual void commit() = 0;
    /// A frame of play ended: commits, or waits for the last frame of its group when the
    /// save groups frames (SaveConfig::framesPerCommit).
    virtual void frameEnded() { commit(); }
};

/// How far a frame's commit has gone when it returns. Either way a killed game keeps every
/// frame it committed, each whole.
enum class Durability {
    Synced,  ///< on the disk itself: a power cut loses nothing committed (the player's game)
    Cached,  ///< in the system's file cache, synced to the disk now and then: a power cut may
             ///< lose the last frames (never half of one); commits cost no disk wait (the simulator)
};

struct SaveConfig {
    std::filesystem::path dataDir;  ///< folder of the save; created when missing
    std::string keyHex;             ///< sealing key from the settings (64 hex digits), or empty for the key file
    Durability durability = Durability::Synced;
    /// Frames whose writes go out in one transaction. 1 for the player's game; a group of
    /// frames is kept or lost whole by a kill, so a killed game loses at most its last group.
    int framesPerCommit = 1;
};

/// Both stores over one save file in cfg.dataDir. Problems (corrupt file, wrong key,
/// unwritable disk) are written to `report` and never stop the game: a damaged save is
/// moved aside and the game starts on defaults.
struct SaveFiles {
    std::shared_ptr<GuardedPrefs> guarded;
    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<SaveFrame> frame;  ///< commits once more when the last copy is dropped
    /// False when the save folder could not be used (another game holds it, or it cannot be
    /// read or written) and the run plays on an in-memory save in its place.
    bool kept = true;

    void commit() const {
        if (frame) frame->commit();
    }
};
/// Later problems (a damaged value read, a failed write) go to the same stream, so it
/// must outlive the stores. An empty cfg.dataDir means defaultDataDir().
SaveFiles openSave(const SaveConfig& cfg, std::ostream& report);

/// In-memory stores for tests and throwaway runs, sealed like the real save; problems go
/// to std::clog, or to `report` (which must outlive the stores).
SaveFiles openMemorySave();
SaveFiles openMemorySave(std::ostream& report);

/// The player's data folder: $XDG_DATA_HOME/dicewall, else ~/.local/share/dicewall, else
/// ./dicewall-data when neither is set.
std::filesystem::path defaultDataDir();

}  // namespace dw::store

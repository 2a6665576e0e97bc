#pragma once
// The save file: one SQLite database in WAL mode. With synchronous=FULL (Synced) a frame's
// batch is on disk when its commit returns; with synchronous=NORMAL (Cached) it is in the
// log in the system's file cache, synced at the log's checkpoints. Either survives a kill
// of the process at any moment. Three tables: sealed values, plain texts, and sealed records of the save itself
// (a check record that tells a save sealed with another key, and the manifest). A new
// save is made complete under a temporary name and then linked into place, so an empty
// save file is never the game's own doing.
#include "platform/store/FolderLock.h"
#include "platform/store/GuardedPrefs.h"
#include "platform/store/SaveBackend.h"
#include "platform/store/SaveReport.h"
#include "platform/store/Sealer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace dw::store {

/// Why a save could not be opened. A damaged save (not a database, corrupt, wrong key,
/// unknown or altered layout, empty) is set aside for a new one; an unavailable one (no
/// permission, disk full, locked) is left alone, since the file itself may be fine.
struct SaveOpenFailure {
    bool damaged = false;
    std::string reason;
};

class SqliteBackend final : public SaveBackend {
public:
    struct Opened {
        std::unique_ptr<SqliteBackend> backend;
        SaveOpenFailure failure;  ///< meaningful when backend is null
    };
    /// Opens `file`, making a new save when there is none; a new save's manifest starts
    /// at `firstWrite`, so its writes count on from those of an earlier save.
    static Opened open(const std::filesystem::path& file, const Sealer& sealer, std::shared_ptr<SaveReport> report,
                       std::uint64_t firstWrite = 0, Durability durability = Durability::Synced);

    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    std::optional<SealedRecord> loadSealed(std::string_view key) override;
    std::optional<std::string> loadText(std::string_view key) override;
    std::optional<std::vector<unsigned char>> loadManifest() override;
    bool write(const SaveBatch& batch) override;
    bool checkpoint() override;
    bool takeCheckpointed() override { return std::exchange(checkpointed_, false); }

    /// Holds the folder's lock as long as the save is open: no other game writes to it meanwhile.
    void holdFolder(std::unique_ptr<FolderLock> lock) { lock_ = std::move(lock); }

private:
    struct StatementCloser {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

    SqliteBackend(sqlite3* db, std::shared_ptr<SaveReport> report);
    std::optional<SaveOpenFailure> prepareStatements();
    int writeRows(const SaveBatch& batch);
    void reportReadFailure(std::string_view key, int code);
    static int countLog(void* self, sqlite3* db, const char* name, int pages);

    std::unique_ptr<FolderLock> lock_;  ///< let go only after the connection below is closed
    sqlite3* db_;
    std::shared_ptr<SaveReport> report_;
    Statement selectSealed_, upsertSealed_, deleteSealed_, selectText_, upsertText_, deleteText_, selectMeta_,
        upsertMeta_, begin_, commit_, rollback_;
    bool writesFailing_ = false;
    int logPages_ = 0;  ///< frames in the log after the last commit
    bool checkpointed_ = false;
};

}  // namespace dw::store

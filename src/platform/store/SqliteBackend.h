#pragma once
// The save file: one SQLite database in WAL mode with synchronous=FULL, so a write is on
// disk when the call returns and survives a kill of the process at any moment. Three
// tables: sealed values, plain texts, and a sealed check record written when the save
// is made, which tells a save sealed with another key from a good one.
#include "platform/store/SaveBackend.h"
#include "platform/store/SaveReport.h"
#include "platform/store/Sealer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace dw::store {

/// Why a save could not be opened. A damaged save (not a database, corrupt, wrong key,
/// unknown layout) is set aside for a new one; an unavailable one (no permission, disk
/// full, locked) is left alone, since the file itself may be fine.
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
    /// Opens `file`, creating the save (layout and check record) when it is new or empty.
    static Opened open(const std::filesystem::path& file, const Sealer& sealer, std::shared_ptr<SaveReport> report);

    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    std::optional<SealedRecord> loadSealed(std::string_view key) override;
    void storeSealed(std::string_view key, const SealedRecord& record) override;
    void eraseSealed(std::string_view key) override;

    std::optional<std::string> loadText(std::string_view key) override;
    void storeText(std::string_view key, std::string_view value) override;
    void eraseText(std::string_view key) override;

    /// Writes that failed (disk full) and wait to be written again.
    std::size_t pendingWrites() const { return pending_.size(); }

private:
    struct StatementCloser {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;
    /// Runs one write statement and gives SQLite's result code.
    using Write = std::function<int()>;

    SqliteBackend(sqlite3* db, std::shared_ptr<SaveReport> report);
    std::optional<SaveOpenFailure> prepareStatements();
    void apply(std::string pendingId, std::string_view key, Write write);
    void retryPending();
    void reportReadFailure(std::string_view key, int code);

    sqlite3* db_;
    std::shared_ptr<SaveReport> report_;
    Statement selectSealed_, upsertSealed_, deleteSealed_, selectText_, upsertText_, deleteText_;
    std::map<std::string, Write, std::less<>> pending_;
    bool writesFailing_ = false;
};

}  // namespace dw::store

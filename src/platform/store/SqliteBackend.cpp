#include "platform/store/SqliteBackend.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <array>
#include <fstream>

namespace dw::store {
namespace {
constexpr int layoutVersion = 1;
constexpr std::string_view canaryName = "save";
constexpr std::int32_t canaryValue = 0x64776c31;  // "dwl1"

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SaveOpenFailure failureOf(sqlite3* db, int code) {
    std::string reason = sqlite3_errstr(code);
    if (db != nullptr && sqlite3_errmsg(db) != reason) reason = fmt::format("{}: {}", reason, sqlite3_errmsg(db));
    return {isDamage(code), reason};
}

SaveOpenFailure damaged(std::string reason) { return {true, std::move(reason)}; }

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int bindBlob(sqlite3_stmt* statement, int index, const std::vector<unsigned char>& bytes) {
    return sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::vector<unsigned char> columnBlob(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    if (bytes == nullptr) return {};
    return {bytes, bytes + size};
}

// Runs a prepared statement to its end and leaves it ready for the next use.
int finish(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first column of the first row of a one-off query without parameters.
struct Answer {
    int code = SQLITE_OK;
    std::string text;
};
Answer ask(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return {rc, {}};
    Answer answer;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) answer.text = columnText(raw, 0);
    else if (rc != SQLITE_DONE) answer.code = rc;
    sqlite3_finalize(raw);
    return answer;
}

std::optional<SaveOpenFailure> run(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    return std::nullopt;
}

void guardConnection(sqlite3* db) {
    sqlite3_busy_timeout(db, 5000);
    // A save from outside is data, never code: no schema-defined functions may run.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

std::optional<SaveOpenFailure> useDurableJournal(sqlite3* db) {
    const Answer mode = ask(db, "PRAGMA journal_mode=WAL");
    if (mode.code != SQLITE_OK) return failureOf(db, mode.code);
    if (mode.text != "wal") return SaveOpenFailure{false, fmt::format("no write-ahead log (journal mode {})", mode.text)};
    return run(db, "PRAGMA synchronous=FULL");
}

std::optional<SaveOpenFailure> checkIntegrity(sqlite3* db) {
    const Answer check = ask(db, "PRAGMA quick_check");
    if (check.code != SQLITE_OK) return failureOf(db, check.code);
    if (check.text != "ok") return damaged(fmt::format("integrity check failed: {}", check.text));
    return std::nullopt;
}

std::optional<SaveOpenFailure> insertCanary(sqlite3* db, const Sealer& sealer) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "INSERT INTO meta(name, value) VALUES('canary', ?1)", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    bindBlob(raw, 1, sealer.seal(ValueKind::Canary, canaryName, canaryValue));
    rc = finish(raw);
    sqlite3_finalize(raw);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    return std::nullopt;
}

// A new (or empty) file gets the layout and its check record in one transaction, so a
// kill while it is made leaves an empty file, never half a layout.
std::optional<SaveOpenFailure> createLayoutIfEmpty(sqlite3* db, const Sealer& sealer) {
    if (auto failure = run(db, "BEGIN IMMEDIATE")) return failure;
    auto step = [&]() -> std::optional<SaveOpenFailure> {
        const Answer objects = ask(db, "SELECT count(*) FROM sqlite_schema");
        if (objects.code != SQLITE_OK) return failureOf(db, objects.code);
        if (objects.text != "0") return std::nullopt;
        if (auto failure = run(db,
                "CREATE TABLE sealed(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, blob BLOB NOT NULL) WITHOUT ROWID;"
                "CREATE TABLE texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
                "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
                "PRAGMA user_version=1;"))
            return failure;
        return insertCanary(db, sealer);
    };
    if (auto failure = step()) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return run(db, "COMMIT");
}

std::optional<SaveOpenFailure> checkLayoutVersion(sqlite3* db) {
    const Answer version = ask(db, "PRAGMA user_version");
    if (version.code != SQLITE_OK) return failureOf(db, version.code);
    if (version.text != std::to_string(layoutVersion))
        return damaged(fmt::format("unknown layout version {}", version.text));
    const Answer tables = ask(db,
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('sealed', 'texts', 'meta')");
    if (tables.code != SQLITE_OK) return failureOf(db, tables.code);
    if (tables.text != "3") return damaged("part of its layout is missing");
    return std::nullopt;
}

std::optional<SaveOpenFailure> checkCanary(sqlite3* db, const Sealer& sealer) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'canary'", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return damaged(fmt::format("no check record: {}", sqlite3_errmsg(db)));
    rc = sqlite3_step(raw);
    std::optional<SaveOpenFailure> failure;
    if (rc == SQLITE_ROW) {
        const auto blob = columnBlob(raw, 0);
        if (sealer.open(ValueKind::Canary, canaryName, blob) != canaryValue)
            failure = damaged("sealed with a different key, or its check record is damaged");
    } else if (rc == SQLITE_DONE) {
        failure = damaged("no check record");
    } else {
        failure = failureOf(db, rc);
    }
    sqlite3_finalize(raw);
    return failure;
}

std::optional<SaveOpenFailure> checkLayout(sqlite3* db, const Sealer& sealer) {
    if (auto failure = checkLayoutVersion(db)) return failure;
    return checkCanary(db, sealer);
}

bool startsLikeADatabase(const std::filesystem::path& file) {
    constexpr std::string_view magic{"SQLite format 3\0", 16};
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // unreadable: SQLite will say why
    std::array<char, 16> head{};
    in.read(head.data(), head.size());
    return in.gcount() == static_cast<std::streamsize>(head.size()) && std::string_view(head.data(), head.size()) == magic;
}

// An existing save is examined through a read-only connection before anything writes to
// it: a file that turns out not to be ours is set aside exactly as it was found.
std::optional<SaveOpenFailure> examineExistingSave(const std::filesystem::path& file, const Sealer& sealer) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(file, missing);
    if (missing || size == 0) return std::nullopt;  // a new save is made by the caller
    if (!startsLikeADatabase(file)) return damaged("not a database file");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return failureOf(db.get(), rc);
    guardConnection(db.get());
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (auto failure = checkIntegrity(db.get())) return failure;
    const Answer objects = ask(db.get(), "SELECT count(*) FROM sqlite_schema");
    if (objects.code != SQLITE_OK) return failureOf(db.get(), objects.code);
    if (objects.text == "0") return std::nullopt;  // made but killed before its layout was written
    return checkLayout(db.get(), sealer);
}

// Only damage found this way counts. A save that cannot be read without writing (a log
// to roll back after a kill, no room for the shared-memory index) goes to the writing
// connection, which repeats every check after SQLite's own recovery, or fails for good.
std::optional<SaveOpenFailure> checkExistingSave(const std::filesystem::path& file, const Sealer& sealer) {
    auto failure = examineExistingSave(file, sealer);
    if (failure && !failure->damaged) return std::nullopt;
    return failure;
}

std::string describe(int code) { return sqlite3_errstr(code); }
}  // namespace

void SqliteBackend::StatementCloser::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteBackend::Opened SqliteBackend::open(const std::filesystem::path& file, const Sealer& sealer,
                                          std::shared_ptr<SaveReport> report) {
    if (auto failure = checkExistingSave(file, sealer)) return {nullptr, *failure};
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return {nullptr, failureOf(db.get(), rc)};
    // The log and shared-memory files take the save's permissions, so set them first.
    std::error_code ignored;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
    guardConnection(db.get());
    if (auto failure = useDurableJournal(db.get())) return {nullptr, *failure};
    if (auto failure = checkIntegrity(db.get())) return {nullptr, *failure};
    if (auto failure = createLayoutIfEmpty(db.get(), sealer)) return {nullptr, *failure};
    if (auto failure = checkLayout(db.get(), sealer)) return {nullptr, *failure};
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend(db.release(), std::move(report)));
    if (auto failure = backend->prepareStatements()) return {nullptr, *failure};
    return {std::move(backend), {}};
}

SqliteBackend::SqliteBackend(sqlite3* db, std::shared_ptr<SaveReport> report) : db_(db), report_(std::move(report)) {}

SqliteBackend::~SqliteBackend() {
    for (Statement* statement : {&selectSealed_, &upsertSealed_, &deleteSealed_, &selectText_, &upsertText_, &deleteText_})
        statement->reset();
    sqlite3_close_v2(db_);
}

std::optional<SaveOpenFailure> SqliteBackend::prepareStatements() {
    const std::pair<Statement*, const char*> statements[] = {
        {&selectSealed_, "SELECT kind, blob FROM sealed WHERE key = ?1"},
        {&upsertSealed_,
         "INSERT INTO sealed(key, kind, blob) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, blob = excluded.blob"},
        {&deleteSealed_, "DELETE FROM sealed WHERE key = ?1"},
        {&selectText_, "SELECT value FROM texts WHERE key = ?1"},
        {&upsertText_, "INSERT INTO texts(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&deleteText_, "DELETE FROM texts WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (rc != SQLITE_OK) return damaged(fmt::format("part of its layout is missing: {}", sqlite3_errmsg(db_)));
        statement->reset(raw);
    }
    return std::nullopt;
}

std::optional<SealedRecord> SqliteBackend::loadSealed(std::string_view key) {
    sqlite3_stmt* select = selectSealed_.get();
    bindText(select, 1, key);
    std::optional<SealedRecord> record;
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) record = SealedRecord{columnText(select, 0), columnBlob(select, 1)};
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(key, rc);
    return record;
}

std::optional<std::string> SqliteBackend::loadText(std::string_view key) {
    sqlite3_stmt* select = selectText_.get();
    bindText(select, 1, key);
    std::optional<std::string> text;
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) text = columnText(select, 0);
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(key, rc);
    return text;
}

void SqliteBackend::storeSealed(std::string_view key, const SealedRecord& record) {
    apply(fmt::format("sealed/{}", key), key, [this, key = std::string(key), record] {
        bindText(upsertSealed_.get(), 1, key);
        bindText(upsertSealed_.get(), 2, record.kind);
        bindBlob(upsertSealed_.get(), 3, record.blob);
        return finish(upsertSealed_.get());
    });
}

void SqliteBackend::eraseSealed(std::string_view key) {
    apply(fmt::format("sealed/{}", key), key, [this, key = std::string(key)] {
        bindText(deleteSealed_.get(), 1, key);
        return finish(deleteSealed_.get());
    });
}

void SqliteBackend::storeText(std::string_view key, std::string_view value) {
    apply(fmt::format("text/{}", key), key, [this, key = std::string(key), value = std::string(value)] {
        bindText(upsertText_.get(), 1, key);
        bindText(upsertText_.get(), 2, value);
        return finish(upsertText_.get());
    });
}

void SqliteBackend::eraseText(std::string_view key) {
    apply(fmt::format("text/{}", key), key, [this, key = std::string(key)] {
        bindText(deleteText_.get(), 1, key);
        return finish(deleteText_.get());
    });
}

// One statement per write, committed on its own: nothing acknowledged waits in memory
// unless the disk refused it. What it refused is kept and tried again after the next
// write that goes through.
void SqliteBackend::apply(std::string pendingId, std::string_view key, Write write) {
    const int rc = write();
    if (rc == SQLITE_OK) {
        pending_.erase(pendingId);
        if (writesFailing_) retryPending();
        return;
    }
    pending_.insert_or_assign(std::move(pendingId), std::move(write));
    writesFailing_ = true;
    report_->once("write", fmt::format("could not write \"{}\" to the save ({}); the game keeps it in memory and "
                                       "writes it again once the save accepts writes",
                                       key, describe(rc)));
}

void SqliteBackend::retryPending() {
    const std::size_t held = pending_.size();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second() != SQLITE_OK) return;
        it = pending_.erase(it);
    }
    writesFailing_ = false;
    report_->resolved("write");
    report_->line(fmt::format("the save accepts writes again; {} value(s) held in memory were written", held));
}

void SqliteBackend::reportReadFailure(std::string_view key, int code) {
    report_->once("read", fmt::format("could not read \"{}\" from the save ({}); using its default", key, describe(code)));
}

}  // namespace dw::store

/*
 * Keeps a save in one SQLite file: sealed values, plain texts, and meta records for the check
 * record and the manifest. Opening makes the file if there is none, examines it read-only, reopens
 * it for writing with a write-ahead log, repeats the checks, upgrades older layouts step by step
 * and prepares the statements. From then on the load methods read single rows and write puts a
 * batch into one transaction. The log length noted by the commit hook tells write when to move the
 * log into the file. Failures while opening are returned, marked as damage or not; later ones go
 * to the report.
 */
#include "platform/store/SqliteBackend.h"

#include "platform/store/Manifest.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/SealedPrefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace dw::store {
namespace fs = std::filesystem;
namespace {
// Version 1 saves had no manifest, version 2 saves no sealed twins of their texts; they get
// them when first opened.
constexpr int firstLayout = 1;
constexpr int manifestLayout = 2;
constexpr int layoutVersion = 3;
// The check record is a known value sealed under a fixed name. Opening it shows whether the key
// belongs to this save before any other record is judged.
constexpr std::string_view canaryName = "save";
constexpr std::int32_t canaryValue = 0x64776c31;  // "dwl1"
constexpr const char* layoutSql =
    "CREATE TABLE sealed(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, blob BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;";
// Gives one line per object, such as "table meta on meta: CREATE TABLE meta(...)". The coalesce is
// needed for objects without SQL of their own, such as SQLite's automatic indexes: joining text
// with null would turn the whole line into null.
constexpr const char* schemaQuery =
    "SELECT type || ' ' || name || ' on ' || tbl_name || ': ' || coalesce(sql, '') FROM sqlite_schema ORDER BY type, name";
// SQLite's own bound for moving its log into the save file, checked by the game instead so
// that it knows which write was the last to reach the file itself.
constexpr int checkpointPages = 1000;
constexpr std::string_view intKind = "int";
constexpr std::string_view boolKind = "bool";

// Open calls usually hand back a connection even when they fail, so callers wrap it in Db before
// looking at the result code; closing a null pointer does nothing.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// SQLite's extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Adds the connection's own message when it says more than the general text for the code. That
// message belongs to the latest call on the connection, so ask for it before running anything else
// there.
SaveOpenFailure failureOf(sqlite3* db, int code) {
    std::string reason = sqlite3_errstr(code);
    if (db != nullptr && sqlite3_errmsg(db) != reason) reason = fmt::format("{}: {}", reason, sqlite3_errmsg(db));
    return {isDamage(code), reason};
}

SaveOpenFailure damaged(std::string reason) { return {true, std::move(reason)}; }

// Bound without a copy: every statement is stepped and then cleared or finalised while the
// bound text or bytes still stand.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int bindBlob(sqlite3_stmt* statement, int index, const std::vector<unsigned char>& bytes) {
    return sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

// Copies the text, because SQLite's pointer dies with the next step or reset. The size is asked
// for after the text, since fetching the text may convert the value and change its length. SQL
// null gives an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// SQLite returns a null pointer for a blob of zero length too, so both that and SQL null give an
// empty vector.
std::vector<unsigned char> columnBlob(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    if (bytes == nullptr) return {};
    return {bytes, bytes + size};
}

// Runs a prepared statement to its end and leaves it ready for the next use.
int finish(sqlite3_stmt* statement) {
    // The result of the stepping is kept while reset ends the statement and clearing drops its
    // pointers into the caller's memory. SQLITE_DONE is turned into SQLITE_OK so that callers have
    // one value to compare with.
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first column of every row of a one-off query without parameters.
struct Rows {
    int code = SQLITE_OK;
    std::vector<std::string> texts;
};
Rows askRows(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return {rc, {}};
    Rows rows;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) rows.texts.push_back(columnText(raw, 0));
    // After a failure the rows read so far stay in texts, so code has to be looked at first.
    if (rc != SQLITE_DONE) rows.code = rc;
    sqlite3_finalize(raw);
    return rows;
}

struct Answer {
    int code = SQLITE_OK;
    std::string text;
};
Answer ask(sqlite3* db, const char* sql) {
    Rows rows = askRows(db, sql);
    return {rows.code, rows.texts.empty() ? std::string{} : rows.texts.front()};
}

std::optional<SaveOpenFailure> run(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    return std::nullopt;
}

void guardConnection(sqlite3* db) {
    // Waits up to five seconds for another connection's lock before a call gives up as busy.
    sqlite3_busy_timeout(db, 5000);
    // A save from outside is data, never code: no schema-defined functions may run, and
    // the exact layout check below refuses triggers and views of any kind.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

std::optional<SaveOpenFailure> useDurableJournal(sqlite3* db, Durability durability) {
    const Answer mode = ask(db, "PRAGMA journal_mode=WAL");
    if (mode.code != SQLITE_OK) return failureOf(db, mode.code);
    if (mode.text != "wal") return SaveOpenFailure{false, fmt::format("no write-ahead log (journal mode {})", mode.text)};
    // With a write-ahead log, FULL syncs the log at each commit. NORMAL leaves that to
    // checkpoints, so a power cut may lose the latest commits but does not corrupt the save.
    return run(db, durability == Durability::Synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

std::optional<SaveOpenFailure> checkIntegrity(sqlite3* db) {
    // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
    // the first one becomes the reason.
    const Answer check = ask(db, "PRAGMA quick_check");
    if (check.code != SQLITE_OK) return failureOf(db, check.code);
    if (check.text != "ok") return damaged(fmt::format("integrity check failed: {}", check.text));
    return std::nullopt;
}

// SQLite counts the memory it holds under one lock for the whole process, which games saving
// on several threads at once would queue for; the game never asks for the count. Set before
// SQLite's first use (a later call is refused and changes nothing).
void countNoMemory() {
    [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

// Every object of the save's schema, as the game makes it.
const std::vector<std::string>& expectedSchema() {
    // Running layoutSql in a memory database yields the text as this SQLite stores it, ready to
    // compare with a save. SQLite keeps a table's definition nearly word for word, so editing
    // layoutSql, even its spacing inside the brackets, makes existing saves fail the schema check
    // unless they are converted first.
    static const std::vector<std::string> schema = [] {
        sqlite3* raw = nullptr;
        sqlite3_open(":memory:", &raw);
        Db db(raw);
        sqlite3_exec(db.get(), layoutSql, nullptr, nullptr, nullptr);
        return askRows(db.get(), schemaQuery).texts;
    }();
    return schema;
}

std::string namesOf(const std::vector<std::string>& objects) {
    std::string names;
    for (const auto& object : objects) {
        if (!names.empty()) names += ", ";
        // Cuts "table meta on meta: CREATE TABLE ..." down to "table meta on meta", which is
        // enough for a message.
        names += object.substr(0, object.find(':'));
    }
    return names;
}

// Exactly the game's tables, nothing more: a trigger, view or index added from outside
// would run on, or change, what the game writes.
std::optional<SaveOpenFailure> checkSchema(sqlite3* db) {
    const Rows found = askRows(db, schemaQuery);
    if (found.code != SQLITE_OK) return failureOf(db, found.code);
    if (found.texts.empty()) return damaged("it holds no game data (an empty database)");
    const auto& expected = expectedSchema();
    // Objects are compared by their full text, so a table whose definition was altered lands in
    // both lists: its found form is foreign and its expected form is missing. The foreign list is
    // reported first.
    std::vector<std::string> foreign, missing;
    for (const auto& object : found.texts)
        if (std::find(expected.begin(), expected.end(), object) == expected.end()) foreign.push_back(object);
    for (const auto& object : expected)
        if (std::find(found.texts.begin(), found.texts.end(), object) == found.texts.end()) missing.push_back(object);
    if (!foreign.empty()) return damaged(fmt::format("its layout holds what the game did not make ({})", namesOf(foreign)));
    if (!missing.empty()) return damaged(fmt::format("part of its layout is missing ({})", namesOf(missing)));
    return std::nullopt;
}

struct Version {
    std::optional<SaveOpenFailure> failure;
    int number = 0;
};
Version layoutVersionOf(sqlite3* db) {
    const Answer version = ask(db, "PRAGMA user_version");
    if (version.code != SQLITE_OK) return {failureOf(db, version.code)};
    const int number = std::atoi(version.text.c_str());
    // Turning the number back into text catches an answer atoi could not read: an empty one
    // becomes 0, and "0" differs from "". A version of 0, SQLite's default for a file nobody
    // numbered, falls below firstLayout and is refused too.
    if (std::to_string(number) != version.text || number < firstLayout || number > layoutVersion)
        return {damaged(fmt::format("unknown layout version {}", version.text))};
    return {std::nullopt, number};
}

// `code` separates the two ways to get nullopt: SQLITE_OK means there is no such record, anything
// else means the read failed.
std::optional<std::vector<unsigned char>> metaRecord(sqlite3* db, const char* name, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &raw, nullptr);
    if (code != SQLITE_OK) return std::nullopt;
    bindText(raw, 1, name);
    std::optional<std::vector<unsigned char>> value;
    code = sqlite3_step(raw);
    if (code == SQLITE_ROW) value = columnBlob(raw, 0);
    if (code == SQLITE_ROW || code == SQLITE_DONE) code = SQLITE_OK;
    sqlite3_finalize(raw);
    return value;
}

std::optional<SaveOpenFailure> checkSealedRecords(sqlite3* db, const Sealer& sealer, int version) {
    int code = SQLITE_OK;
    // The check record goes first: with the wrong key the manifest would not open either, and the
    // reason given would blame the manifest instead of the key.
    const auto canary = metaRecord(db, "canary", code);
    if (code != SQLITE_OK) return failureOf(db, code);
    if (!canary) return damaged("no check record");
    const auto opened = sealer.open(ValueKind::Canary, canaryName, *canary);
    if (!opened || opened->value != canaryValue) return damaged("sealed with a different key, or its check record is damaged");
    // A first-layout save has no manifest yet; addManifestIfMissing makes one later in the
    // opening.
    if (version < manifestLayout) return std::nullopt;
    const auto manifest = metaRecord(db, "manifest", code);
    if (code != SQLITE_OK) return failureOf(db, code);
    if (!manifest) return damaged("its list of values is missing");
    if (!Manifest::open(sealer, *manifest)) return damaged("its list of values is damaged");
    return std::nullopt;
}

std::optional<SaveOpenFailure> checkLayout(sqlite3* db, const Sealer& sealer) {
    // The order matters: reading records needs the meta table that the schema check confirms, and
    // the version decides whether a manifest must be there. One schema serves layouts 1 to 3,
    // which differ in their records and version number, not in their tables.
    if (auto failure = checkSchema(db)) return failure;
    const Version version = layoutVersionOf(db);
    if (version.failure) return version.failure;
    return checkSealedRecords(db, sealer, version.number);
}

std::optional<SaveOpenFailure> putMeta(sqlite3* db, const char* name, const std::vector<unsigned char>& value) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "INSERT INTO meta(name, value) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET value = excluded.value", -1, &raw,
        nullptr);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    bindText(raw, 1, name);
    bindBlob(raw, 2, value);
    rc = finish(raw);
    sqlite3_finalize(raw);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    return std::nullopt;
}

// A twin shares the sealed table with the numbers, so `key` must be the name made by textTwinOf,
// not the text's own key.
std::optional<SaveOpenFailure> putTwin(sqlite3* db, const std::string& key, const std::vector<unsigned char>& blob) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "INSERT INTO sealed(key, kind, blob) VALUES(?1, 'text', ?2) "
                                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, blob = excluded.blob",
                                -1, &raw, nullptr);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    bindText(raw, 1, key);
    bindBlob(raw, 2, blob);
    rc = finish(raw);
    sqlite3_finalize(raw);
    if (rc != SQLITE_OK) return failureOf(db, rc);
    return std::nullopt;
}

// Runs `step` in one transaction, rolled back when it fails.
template <typename Step>
std::optional<SaveOpenFailure> inTransaction(sqlite3* db, Step step) {
    // IMMEDIATE takes the write lock at the start, so what `step` reads cannot be changed by
    // another process before it writes.
    if (auto failure = run(db, "BEGIN IMMEDIATE")) return failure;
    if (auto failure = step()) {
        // The result of the rollback is dropped, because the failure that led to it is the one to
        // return.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return run(db, "COMMIT");
}

// A save of the first layout lists the values it holds in a new manifest, each as
// written before writes were counted.
std::optional<SaveOpenFailure> addManifestIfMissing(sqlite3* db, const Sealer& sealer) {
    return inTransaction(db, [&]() -> std::optional<SaveOpenFailure> {
        // The version is read again under the write lock: another start of the game may have
        // upgraded the save since checkLayout looked. A save already at this layout or later is
        // left as it is.
        const Version version = layoutVersionOf(db);
        if (version.failure) return version.failure;
        if (version.number >= manifestLayout) return std::nullopt;
        Manifest manifest;
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, blob FROM sealed", -1, &raw, nullptr);
        if (rc != SQLITE_OK) return failureOf(db, rc);
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const std::string key = columnText(raw, 0), kind = columnText(raw, 1);
            // Rows of other kinds are passed over, and a value that does not open is left out of
            // the list without stopping the upgrade. A version 1 blob opens with write 0, so its
            // key is listed with 0.
            if (kind != intKind && kind != boolKind) continue;
            const auto opened = sealer.open(kind == intKind ? ValueKind::Int : ValueKind::Bool, key, columnBlob(raw, 2));
            if (opened) manifest.writes.insert_or_assign(key, opened->write);
        }
        sqlite3_finalize(raw);
        if (rc != SQLITE_DONE) return failureOf(db, rc);
        if (auto failure = putMeta(db, "manifest", manifest.seal(sealer))) return failure;
        return run(db, fmt::format("PRAGMA user_version={}", manifestLayout).c_str());
    });
}

// A save of the second layout seals a twin of each of its texts, as written at its last
// write, and lists them in its manifest.
std::optional<SaveOpenFailure> addTextTwinsIfMissing(sqlite3* db, const Sealer& sealer) {
    return inTransaction(db, [&]() -> std::optional<SaveOpenFailure> {
        const Version version = layoutVersionOf(db);
        if (version.failure) return version.failure;
        if (version.number >= layoutVersion) return std::nullopt;
        int code = SQLITE_OK;
        // The manifest supplies the write number for the twins, so this step has to run after
        // addManifestIfMissing.
        const auto blob = metaRecord(db, "manifest", code);
        if (code != SQLITE_OK) return failureOf(db, code);
        auto manifest = blob ? Manifest::open(sealer, *blob) : std::nullopt;
        if (!manifest) return damaged("its list of values is damaged");
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM texts", -1, &raw, nullptr);
        if (rc != SQLITE_OK) return failureOf(db, rc);
        // The texts are copied out and the query is finalised first, so no read is still running
        // while the twins are written.
        std::vector<std::pair<std::string, std::string>> texts;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) texts.emplace_back(columnText(raw, 0), columnText(raw, 1));
        sqlite3_finalize(raw);
        if (rc != SQLITE_DONE) return failureOf(db, rc);
        for (const auto& [key, text] : texts) {
            const std::string twin = textTwinOf(key);
            if (auto failure = putTwin(db, twin, sealTextTwin(sealer, key, text, manifest->lastWrite))) return failure;
            // Twin and manifest must name the same write, since vouchForText compares them. With
            // lastWrite at 7, each twin is sealed with 7 and listed with 7.
            manifest->writes.insert_or_assign(twin, manifest->lastWrite);
        }
        if (auto failure = putMeta(db, "manifest", manifest->seal(sealer))) return failure;
        return run(db, fmt::format("PRAGMA user_version={}", layoutVersion).c_str());
    });
}

bool startsLikeADatabase(const fs::path& file) {
    // The length is given because the magic ends in a zero byte; built from the bare literal, the
    // view would stop before it and hold 15 characters.
    constexpr std::string_view magic{"SQLite format 3\0", 16};
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // unreadable: SQLite will say why
    std::array<char, 16> head{};
    in.read(head.data(), head.size());
    // A file shorter than 16 bytes yields a smaller count and is turned down before the contents
    // matter.
    return in.gcount() == static_cast<std::streamsize>(head.size()) && std::string_view(head.data(), head.size()) == magic;
}

// An existing save is examined through a read-only connection before anything writes to
// it: a file that turns out not to be ours is set aside exactly as it was found.
std::optional<SaveOpenFailure> examineExistingSave(const fs::path& file, const Sealer& sealer) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // Failing to learn the size says nothing about the contents, so it is not marked as damage.
    if (error) return SaveOpenFailure{false, error.message()};
    // SQLite would accept an empty file as a valid database without tables, so it is caught here
    // with a clearer reason.
    if (size == 0) return damaged("it is an empty file");
    if (!startsLikeADatabase(file)) return damaged("not a database file");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return failureOf(db.get(), rc);
    guardConnection(db.get());
    // Closing the last connection normally moves the log into the save and deletes it. Turning
    // that off keeps this examination from changing the files.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (auto failure = checkIntegrity(db.get())) return failure;
    return checkLayout(db.get(), sealer);
}

// Only damage found this way counts. A save that cannot be read without writing (a log
// to roll back after a kill, no room for the shared-memory index) goes to the writing
// connection, which repeats every check after SQLite's own recovery, or fails for good.
std::optional<SaveOpenFailure> checkExistingSave(const fs::path& file, const Sealer& sealer) {
    auto failure = examineExistingSave(file, sealer);
    if (failure && !failure->damaged) return std::nullopt;
    return failure;
}

// Fills the empty file that makeNewSave created, hence no create flag. It stays in SQLite's
// default journal mode, so the finished save is a single file that can be linked into place; open
// switches it to the write-ahead log afterwards.
std::optional<SaveOpenFailure> writeNewLayout(const fs::path& file, const Sealer& sealer, std::uint64_t firstWrite) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return failureOf(db.get(), rc);
    guardConnection(db.get());
    if (auto failure = run(db.get(), "PRAGMA synchronous=FULL")) return failure;
    Manifest manifest;
    // The new manifest lists no values but starts its count at the number the caller gives: with
    // firstWrite 12, lastWrite is 12 from the beginning.
    manifest.lastWrite = firstWrite;
    return inTransaction(db.get(), [&]() -> std::optional<SaveOpenFailure> {
        if (auto failure = run(db.get(), layoutSql)) return failure;
        if (auto failure = run(db.get(), fmt::format("PRAGMA user_version={}", layoutVersion).c_str())) return failure;
        // Write 0 will do for the check record, because checkSealedRecords compares only its
        // value.
        if (auto failure = putMeta(db.get(), "canary", sealer.seal(ValueKind::Canary, canaryName, canaryValue, 0)))
            return failure;
        return putMeta(db.get(), "manifest", manifest.seal(sealer));
    });
}

// Made whole under a private temporary name, then linked into place: a kill on the way
// leaves only a temporary file (cleared at a later start), and link never replaces a save
// another start of the game made in the meantime.
std::optional<SaveOpenFailure> makeNewSave(const fs::path& file, const Sealer& sealer, std::uint64_t firstWrite) {
    const fs::path dir = file.parent_path();
    removeStaleTemporaries(dir, file.filename().string());
    std::string temp = temporaryPattern(file);
    // mkstemp writes the name it chose back into `temp`, which is why it gets the mutable buffer.
    // The descriptor is closed at once because SQLite opens the file by name.
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) return SaveOpenFailure{false, std::strerror(errno)};
    ::close(fd);
    auto failure = writeNewLayout(temp, sealer, firstWrite);
    // EEXIST is not a failure: the save another start made stays, this one is thrown away, and
    // open goes on to check the save that is there. Other link errors fall back to a rename.
    if (!failure && ::link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        std::error_code error;
        fs::rename(temp, file, error);  // no hard links here
        if (error) failure = SaveOpenFailure{false, error.message()};
    }
    std::error_code ignored;
    // After a link this drops the second name of the same file and the save stays; after a rename
    // there is nothing left to remove.
    fs::remove(temp, ignored);
    fs::remove(temp + "-journal", ignored);
    syncFolder(dir);
    return failure;
}

std::string describe(int code) { return sqlite3_errstr(code); }
}  // namespace

void SqliteBackend::StatementCloser::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

// Returns either a backend ready for use or a null one with the reason. `firstWrite` matters only
// when a new save is made here.
SqliteBackend::Opened SqliteBackend::open(const fs::path& file, const Sealer& sealer, std::shared_ptr<SaveReport> report,
                                          std::uint64_t firstWrite, Durability durability) {
    countNoMemory();
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // no new save is made in its place. not_found is tested before `error` because a missing file
    // may set both.
    const auto status = fs::symlink_status(file, error);
    if (status.type() == fs::file_type::not_found) {
        if (auto failure = makeNewSave(file, sealer, firstWrite)) return {nullptr, *failure};
    } else if (error) {
        return {nullptr, {false, error.message()}};
    }
    if (auto failure = checkExistingSave(file, sealer)) return {nullptr, *failure};
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return {nullptr, failureOf(db.get(), rc)};
    // The log and shared-memory files take the save's permissions, so set them first.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    guardConnection(db.get());
    if (auto failure = useDurableJournal(db.get(), durability)) return {nullptr, *failure};
    if (auto failure = checkIntegrity(db.get())) return {nullptr, *failure};
    if (auto failure = checkLayout(db.get(), sealer)) return {nullptr, *failure};
    // A first-layout save goes from 1 to 2 and then to 3 in a single opening, each step in its own
    // transaction. A kill between them leaves a complete layout 2 save, which the next opening
    // takes further. A layout 3 save passes through both unchanged.
    if (auto failure = addManifestIfMissing(db.get(), sealer)) return {nullptr, *failure};
    if (auto failure = addTextTwinsIfMissing(db.get(), sealer)) return {nullptr, *failure};
    // release hands the connection to the backend, whose destructor closes it, so a failure in
    // prepareStatements still frees both.
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend(db.release(), std::move(report)));
    if (auto failure = backend->prepareStatements()) return {nullptr, *failure};
    return {std::move(backend), {}};
}

SqliteBackend::SqliteBackend(sqlite3* db, std::shared_ptr<SaveReport> report) : db_(db), report_(std::move(report)) {
    // SQLite keeps `this` for the hook, so the object has to stay at one address while the
    // connection is open.
    sqlite3_wal_hook(db_, &SqliteBackend::countLog, this);  // in place of SQLite's automatic checkpoint
}

// SQLite calls this after a commit with the number of pages now in the log. It only notes the
// number, leaving the checkpoint to write; returning an error here would make the commit look
// failed although it had taken place.
int SqliteBackend::countLog(void* self, sqlite3* /*db*/, const char* /*name*/, int pages) {
    static_cast<SqliteBackend*>(self)->logPages_ = pages;
    return SQLITE_OK;
}

// PASSIVE moves what it can without waiting for other connections, so success alone does not mean
// the whole log was moved: 1200 pages logged and 900 moved gives false. The count stays at -1 when
// there is no log, which gives false as well.
bool SqliteBackend::checkpoint() {
    int logged = -1, moved = -1;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &moved);
    return rc == SQLITE_OK && logged >= 0 && logged == moved;
}

SqliteBackend::~SqliteBackend() {
    // Members are destroyed only after this body, so the statements are finalised by hand first;
    // otherwise the connection would linger, half closed, until they were gone.
    for (Statement* statement : {&selectSealed_, &upsertSealed_, &deleteSealed_, &selectText_, &upsertText_, &deleteText_,
                                 &selectMeta_, &upsertMeta_, &begin_, &commit_, &rollback_})
        statement->reset();
    sqlite3_close_v2(db_);
}

std::optional<SaveOpenFailure> SqliteBackend::prepareStatements() {
    // The manifest statement is a plain UPDATE, unlike the upserts, because opening has made sure
    // that record exists. The position of each parameter has to match the binds in the load
    // methods and writeRows.
    const std::pair<Statement*, const char*> statements[] = {
        {&selectSealed_, "SELECT kind, blob FROM sealed WHERE key = ?1"},
        {&upsertSealed_,
         "INSERT INTO sealed(key, kind, blob) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, blob = excluded.blob"},
        {&deleteSealed_, "DELETE FROM sealed WHERE key = ?1"},
        {&selectText_, "SELECT value FROM texts WHERE key = ?1"},
        {&upsertText_, "INSERT INTO texts(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&deleteText_, "DELETE FROM texts WHERE key = ?1"},
        {&selectMeta_, "SELECT value FROM meta WHERE name = 'manifest'"},
        {&upsertMeta_, "UPDATE meta SET value = ?1 WHERE name = 'manifest'"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        // The persistent flag tells SQLite that these statements live long, so it does not spend
        // its small pool of quick memory on them.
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
    // The columns are copied before the reset, which makes SQLite's pointers invalid. The reset
    // also ends the read, and a read left open could keep a checkpoint from moving the whole log.
    if (rc == SQLITE_ROW) record = SealedRecord{columnText(select, 0), columnBlob(select, 1)};
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    // A missing key and a failed read both return nullopt; only the failed read is reported.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(key, rc);
    return record;
}

std::optional<std::string> SqliteBackend::loadText(std::string_view key) {
    sqlite3_stmt* select = selectText_.get();
    bindText(select, 1, key);
    std::optional<std::string> text;
    const int rc = sqlite3_step(select);
    // The text is returned as stored; comparing it with its sealed twin is the work of
    // SealedPrefs::vouchForText.
    if (rc == SQLITE_ROW) text = columnText(select, 0);
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(key, rc);
    return text;
}

std::optional<std::vector<unsigned char>> SqliteBackend::loadManifest() {
    sqlite3_stmt* select = selectMeta_.get();
    std::optional<std::vector<unsigned char>> manifest;
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) manifest = columnBlob(select, 0);
    sqlite3_reset(select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure("manifest", rc);
    return manifest;
}

// A record or text without a value means its row is deleted. The first refusal ends the work with
// its code, and the rows already changed are left in the open transaction for write to roll back.
int SqliteBackend::writeRows(const SaveBatch& batch) {
    for (const auto& [key, record] : batch.sealed) {
        sqlite3_stmt* statement = record ? upsertSealed_.get() : deleteSealed_.get();
        bindText(statement, 1, key);
        if (record) {
            bindText(statement, 2, record->kind);
            bindBlob(statement, 3, record->blob);
        }
        if (const int rc = finish(statement); rc != SQLITE_OK) return rc;
    }
    for (const auto& [key, text] : batch.texts) {
        sqlite3_stmt* statement = text ? upsertText_.get() : deleteText_.get();
        bindText(statement, 1, key);
        if (text) bindText(statement, 2, *text);
        if (const int rc = finish(statement); rc != SQLITE_OK) return rc;
    }
    // The manifest goes into the same transaction as the rows it lists. Written apart, a kill in
    // between would leave values whose write number differs from the one the manifest names.
    if (batch.manifest) {
        bindBlob(upsertMeta_.get(), 1, *batch.manifest);
        return finish(upsertMeta_.get());
    }
    return SQLITE_OK;
}

// One transaction per frame: what the disk refused stays with the caller and is tried
// again with the next frame's changes.
bool SqliteBackend::write(const SaveBatch& batch) {
    int rc = finish(begin_.get());
    if (rc == SQLITE_OK) rc = writeRows(batch);
    if (rc == SQLITE_OK) rc = finish(commit_.get());
    if (rc != SQLITE_OK) {
        // SQLite may have ended the transaction itself, on a full disk for instance, or BEGIN may
        // have been refused. Autocommit is then on again, and a ROLLBACK would only be a further
        // error.
        if (sqlite3_get_autocommit(db_) == 0) finish(rollback_.get());
        writesFailing_ = true;
        report_->once("write", fmt::format("could not write to the save ({}); the game keeps the changes in memory "
                                           "and writes them again at the next frame",
                                           describe(rc)));
        return false;
    }
    // This runs after the commit because a checkpoint cannot run inside a transaction of its own
    // connection. The hook sets the count again at the next commit, so a log that is still long is
    // tried again then. checkpointed_ records whether this attempt moved the whole log.
    if (logPages_ >= checkpointPages) {
        logPages_ = 0;
        checkpointed_ = checkpoint();
    }
    // The first write that succeeds after a failure closes the "write" report opened above, so a
    // later failure can be told again.
    if (writesFailing_) {
        writesFailing_ = false;
        report_->resolved("write");
        report_->line(fmt::format("the save accepts writes again; {} change(s) held in memory were written", batch.changes()));
    }
    return true;
}

void SqliteBackend::reportReadFailure(std::string_view key, int code) {
    report_->once("read", fmt::format("could not read \"{}\" from the save ({}); using its default", key, describe(code)));
}

}  // namespace dw::store

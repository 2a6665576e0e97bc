/*
 * Reads and changes a save from outside the store code, either as the raw bytes of the file or
 * through an SQLite connection opened just for the call. The helpers share no state: each opens
 * the file, does one piece of work and closes it again. Those that check with ASSERT return void,
 * as GoogleTest requires, and a failed check leaves only the helper, so the calling test runs on
 * unless it looks for the failure.
 */
#pragma once
// What a player with sqlite3 or a hex editor can do to a closed save, for the tests.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace dw::store::test {

inline std::vector<unsigned char> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The stream buffer is read directly, so whitespace and zero bytes are kept. A file that
    // cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // Truncating matters when fewer bytes are written than the file held: no tail of the old
    // content remains.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Runs SQL on the save file as the sqlite3 shell would.
inline void editSave(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text belongs to SQLite and is null on success, so it is copied before being freed.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked last because ASSERT returns at once; by now the error text is freed and the
    // connection closed.
    ASSERT_EQ(rc, SQLITE_OK) << message << " in: " << sql;
}

/// The first column of the first row, as text ("" when there is none).
inline std::string querySave(const std::filesystem::path& file, const std::string& sql) {
    // A failed open, bad SQL, no row and a NULL column all give "", just as a stored empty text
    // does.
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Runs after the text was copied, since the column's pointer dies with the statement, and
        // before the close, which SQLite refuses while a statement is open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

/// Changes the sealed bytes of one stored value in place.
inline void rewriteBlob(const std::filesystem::path& file, const std::string& key,
                        const std::function<void(std::vector<unsigned char>&)>& change) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT blob FROM sealed WHERE key = ?1", -1, &select, nullptr), SQLITE_OK);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW) << "no stored value " << key;
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(select, 0));
    // Copied out because finalizing the statement ends the life of the column's bytes.
    std::vector<unsigned char> blob(bytes, bytes + sqlite3_column_bytes(select, 0));
    sqlite3_finalize(select);
    // The callback may also change the length, since the whole vector is written back.
    change(blob);
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE sealed SET blob = ?1 WHERE key = ?2", -1, &update, nullptr), SQLITE_OK);
    sqlite3_bind_blob(update, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    // An UPDATE that matches no row is also SQLITE_DONE; the SELECT above is what proves the key
    // exists.
    ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(db);
}

/// Files in `dir` whose names start with `prefix`.
inline std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    // Searching backwards from position 0 can match only at the start of the name. The order of
    // the results is whatever the directory gives.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

}  // namespace dw::store::test

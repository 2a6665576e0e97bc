// The cost of a GuardedPrefs write and read next to a raw SQLite upsert and select of the
// same key, on the same kind of file (WAL, synchronous=FULL: the same durability), and the
// disk syncs each frame costs ("syncs" per iteration: every fsync and fdatasync of the
// process, counted by wrapping the C library's own).
#include "platform/store/GuardedPrefs.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

long long syncs = 0;

template <typename Call>
int countedSync(const char* name, int fd) {
    static const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
    ++syncs;
    return real(fd);
}

// Syncs per iteration of the benchmark, from the count before it ran.
void reportSyncs(benchmark::State& state, long long before) {
    state.counters["syncs"] = benchmark::Counter(static_cast<double>(syncs - before), benchmark::Counter::kAvgIterations);
}
}  // namespace

extern "C" int fsync(int fd) { return countedSync<int (*)(int)>("fsync", fd); }
extern "C" int fdatasync(int fd) { return countedSync<int (*)(int)>("fdatasync", fd); }

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "dicewall-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::temp_directory_path();
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A plain table of numbers in a file set up as the save is.
class RawSave {
public:
    explicit RawSave(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS numbers(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO numbers(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM numbers WHERE key = ?1", -1, &select_, nullptr);
    }
    ~RawSave() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    RawSave(const RawSave&) = delete;
    RawSave& operator=(const RawSave&) = delete;

    void set(const char* key, std::int32_t value) {
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }
    std::int32_t get(const char* key) {
        sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
        const std::int32_t value = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : 0;
        sqlite3_reset(select_);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

// A frame that writes one value: the write and its commit, as the engine runs them.
void BM_GuardedPrefsWrite(benchmark::State& state) {
    BenchFolder folder;
    std::ostringstream report;
    auto files = dw::store::openSave({folder.path(), ""}, report);
    std::int32_t gold = 500;
    const long long before = syncs;
    for (auto _ : state) {
        files.guarded->setInt("Gold", ++gold);
        files.commit();
    }
    reportSyncs(state, before);
}
BENCHMARK(BM_GuardedPrefsWrite);

// A frame that writes eight values (a kill's mission counters, gold and the price):
// one transaction, so one disk sync, however many values it holds.
void BM_GuardedPrefsFrameOfEightWrites(benchmark::State& state) {
    BenchFolder folder;
    std::ostringstream report;
    auto files = dw::store::openSave({folder.path(), ""}, report);
    std::int32_t value = 0;
    const long long before = syncs;
    for (auto _ : state) {
        ++value;
        for (int k = 1; k <= 8; ++k) files.guarded->setInt("MissionProgressValue" + std::to_string(k), value);
        files.commit();
    }
    reportSyncs(state, before);
}
BENCHMARK(BM_GuardedPrefsFrameOfEightWrites);

void BM_RawSqliteUpsert(benchmark::State& state) {
    BenchFolder folder;
    RawSave raw(folder.path() / "raw.db");
    std::int32_t gold = 500;
    const long long before = syncs;
    for (auto _ : state) raw.set("Gold", ++gold);
    reportSyncs(state, before);
}
BENCHMARK(BM_RawSqliteUpsert);

void BM_GuardedPrefsRead(benchmark::State& state) {
    BenchFolder folder;
    std::ostringstream report;
    auto files = dw::store::openSave({folder.path(), ""}, report);
    files.guarded->setInt("Gold", 1234);
    files.commit();
    for (auto _ : state) benchmark::DoNotOptimize(files.guarded->getInt("Gold", 500));
}
BENCHMARK(BM_GuardedPrefsRead);

void BM_RawSqliteSelect(benchmark::State& state) {
    BenchFolder folder;
    RawSave raw(folder.path() / "raw.db");
    raw.set("Gold", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(raw.get("Gold"));
}
BENCHMARK(BM_RawSqliteSelect);

// The first read of a key after a start: one select and one decryption per key.
void BM_GuardedPrefsFirstReadAfterStart(benchmark::State& state) {
    BenchFolder folder;
    std::ostringstream report;
    constexpr int keys = 64;
    {
        auto files = dw::store::openSave({folder.path(), ""}, report);
        for (int k = 0; k < keys; ++k) files.guarded->setInt("SaveItemSlot" + std::to_string(k), k);
        files.commit();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto files = dw::store::openSave({folder.path(), ""}, report);
        state.ResumeTiming();
        for (int k = 0; k < keys; ++k) benchmark::DoNotOptimize(files.guarded->getInt("SaveItemSlot" + std::to_string(k), 0));
        state.PauseTiming();
        files = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_GuardedPrefsFirstReadAfterStart);

}  // namespace

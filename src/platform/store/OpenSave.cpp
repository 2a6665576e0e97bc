// Opening the player's save: folder, key, file, and every way each can fail without
// stopping the game.
#include "platform/store/FolderLock.h"
#include "platform/store/GuardedPrefs.h"
#include "platform/store/KeyFile.h"
#include "platform/store/Manifest.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/SaveReport.h"
#include "platform/store/SaveSession.h"
#include "platform/store/SqliteBackend.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <variant>

namespace dw::store {
namespace fs = std::filesystem;
namespace {
constexpr const char* saveFileName = "save.db";

SaveFiles storesOver(std::shared_ptr<SaveBackend> backend, const Sealer& sealer, std::shared_ptr<SaveReport> report,
                     std::unique_ptr<WriteCounterFile> counter = nullptr, int framesPerCommit = 1) {
    auto sealed = std::make_shared<SealedPrefs>(backend, sealer, std::move(report));
    auto texts = std::make_shared<TextPrefs>(backend, sealed);
    SaveFiles files;
    files.guarded = sealed;
    files.prefs = texts;
    files.frame = std::make_shared<SaveSession>(std::move(backend), std::move(sealed), std::move(texts), std::move(counter),
                                                framesPerCommit);
    return files;
}

// The key is random and kept nowhere else, which is enough because the rows vanish with the
// backend.
SaveFiles memoryStores(std::shared_ptr<SaveReport> report) {
    return storesOver(std::make_shared<MemoryBackend>(), Sealer(SealingKey::random()), std::move(report));
}

SaveFiles playWithoutSave(std::shared_ptr<SaveReport> report, std::string_view problem) {
    report->line(fmt::format("{}; playing on an in-memory save, so the progress of this run will not be kept", problem));
    SaveFiles files = memoryStores(std::move(report));
    files.kept = false;
    return files;
}

// Two games writing one save would each read the other's rows as tampered: the second
// game plays in memory and says which process holds the folder.
std::variant<std::unique_ptr<FolderLock>, std::string> lockFolder(const fs::path& dir, SaveReport& report) {
    auto taken = FolderLock::take(dir);
    if (auto* lock = std::get_if<std::unique_ptr<FolderLock>>(&taken)) return std::move(*lock);
    const auto& refused = std::get<FolderLock::Refused>(taken);
    if (refused.held) {
        const std::string who = refused.holder ? fmt::format("process {}", *refused.holder) : std::string("a process");
        return fmt::format("the save folder {} is in use by another running game ({})", dir.string(), who);
    }
    report.line(fmt::format("cannot lock the save folder {} ({}); a second game on the same folder would not be noticed",
                            dir.string(), refused.reason));
    return std::unique_ptr<FolderLock>();
}

// A valid key from the settings wins and the key file is then neither read nor made. A malformed
// one is reported and does not stop the game.
std::optional<SealingKey> chooseKey(const SaveConfig& cfg, const fs::path& dir, SaveReport& report) {
    if (!cfg.keyHex.empty()) {
        if (auto key = SealingKey::fromHex(cfg.keyHex)) return key;
        report.line("the sealing key in the settings is not 64 hex digits; using the key file instead");
    }
    return loadOrMakeKeyFile(dir, report);
}

// Gives 0 when there is no manifest or it does not open with this key. openOrReplace then treats
// the save as older than any recorded write above 0.
std::uint64_t lastWriteOf(SqliteBackend& backend, const Sealer& sealer) {
    const auto blob = backend.loadManifest();
    const auto manifest = blob ? Manifest::open(sealer, *blob) : std::nullopt;
    return manifest ? manifest->lastWrite : 0;
}

// What the records beside the key say of the save's writes; all 0 without them.
struct Recorded {
    std::uint64_t lastWrite = 0;
    std::uint64_t checkpointed = 0;
    bool lost = false;
};

Recorded recordedBy(const WriteCounterFile* counter) {
    if (!counter) return {};
    return {counter->recorded(), counter->checkpointed(), counter->lost()};
}

// A save behind the records but not behind the last checkpoint lost only its log (a killed
// game's "-wal" removed, or a power cut): the player's own progress, kept and reported.
// Only a save older than the last checkpoint is an earlier copy put back.
std::optional<std::string> judgeAge(std::uint64_t last, const Recorded& recorded, const fs::path& file,
                                    SaveReport& report) {
    if (recorded.lost && last > 0)
        report.line(fmt::format("the save's write counters beside {} are both missing; an earlier copy of the save put "
                                "back could not be told",
                                file.string()));
    if (last >= recorded.lastWrite) return std::nullopt;
    if (last >= recorded.checkpointed) {
        report.line(fmt::format("the save {} lacks its last {} write(s) (its log was lost); kept it as it stands at write {}",
                                file.string(), recorded.lastWrite - last, last));
        return std::nullopt;
    }
    return fmt::format("it is an earlier copy (its last write is {}, the game's last was {}, {} of them in the save file)",
                       last, recorded.lastWrite, recorded.checkpointed);
}

// Opens the save; one that is damaged, or older than the last write this installation
// checkpointed (an earlier copy put back), is set aside and a new one started.
SqliteBackend::Opened openOrReplace(const fs::path& file, const Sealer& sealer, const Recorded& recorded,
                                    const std::shared_ptr<SaveReport>& report, Durability durability) {
    auto opened = SqliteBackend::open(file, sealer, report, recorded.lastWrite, durability);
    if (opened.backend) {
        const auto earlier = judgeAge(lastWriteOf(*opened.backend, sealer), recorded, file, *report);
        if (!earlier) return opened;
        opened = {nullptr, {true, *earlier}};
    }
    if (!opened.failure.damaged) return opened;
    const MovedAside moved = moveAside(file);
    if (moved.to.empty()) {
        opened.failure = {false, fmt::format("it cannot be read ({}) nor moved aside ({})", opened.failure.reason,
                                             moved.error)};
        return opened;
    }
    report->line(fmt::format("the save {} cannot be read ({}); moved it aside to {} and started a new save",
                             file.string(), opened.failure.reason, moved.to.string()));
    return SqliteBackend::open(file, sealer, report, recorded.lastWrite, durability);
}
}  // namespace

SaveFiles openSave(const SaveConfig& cfg, std::ostream& out) {
    auto report = std::make_shared<SaveReport>(out);
    const fs::path dir = cfg.dataDir.empty() ? defaultDataDir() : cfg.dataDir;
    if (auto problem = prepareFolder(dir))
        return playWithoutSave(report, fmt::format("cannot use the save folder {} ({})", dir.string(), *problem));
    auto lock = lockFolder(dir, *report);
    if (const auto* held = std::get_if<std::string>(&lock)) return playWithoutSave(report, *held);
    const auto key = chooseKey(cfg, dir, *report);
    if (!key) return playWithoutSave(report, fmt::format("no sealing key for the save in {}", dir.string()));
    const Sealer sealer(*key);

    auto counter = WriteCounterFile::open(dir, sealer, *report);
    const fs::path file = dir / saveFileName;
    auto opened = openOrReplace(file, sealer, recordedBy(counter.get()), report, cfg.durability);
    if (!opened.backend)
        return playWithoutSave(report, fmt::format("cannot open the save {} ({})", file.string(), opened.failure.reason));
    if (counter) {
        // From here the records count this save's writes, all of them in the file itself
        // once its log is moved in.
        const std::uint64_t last = lastWriteOf(*opened.backend, sealer);
        counter->record(last, opened.backend->checkpoint() ? last : std::min(counter->checkpointed(), last));
    }
    opened.backend->holdFolder(std::move(std::get<std::unique_ptr<FolderLock>>(lock)));
    return storesOver(std::move(opened.backend), sealer, report, std::move(counter), cfg.framesPerCommit);
}

SaveFiles openMemorySave() { return openMemorySave(std::clog); }

SaveFiles openMemorySave(std::ostream& report) { return memoryStores(std::make_shared<SaveReport>(report)); }

fs::path defaultDataDir() {
    // A relative or empty XDG_DATA_HOME is ignored, as the XDG rules ask, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "dicewall";
    // An empty HOME counts as unset; otherwise the path would become relative to the current
    // folder.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "dicewall";
    return "dicewall-data";
}

}  // namespace dw::store

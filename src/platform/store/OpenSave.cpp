// Opening the player's save: folder, key, file, and every way each can fail without
// stopping the game.
#include "platform/store/GuardedPrefs.h"
#include "platform/store/KeyFile.h"
#include "platform/store/Manifest.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/SaveReport.h"
#include "platform/store/SaveSession.h"
#include "platform/store/SqliteBackend.h"

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>

namespace dw::store {
namespace fs = std::filesystem;
namespace {
constexpr const char* saveFileName = "save.db";

SaveFiles storesOver(std::shared_ptr<SaveBackend> backend, const Sealer& sealer, std::shared_ptr<SaveReport> report,
                     std::unique_ptr<WriteCounterFile> counter = nullptr, int framesPerCommit = 1) {
    auto sealed = std::make_shared<SealedPrefs>(backend, sealer, std::move(report));
    auto texts = std::make_shared<TextPrefs>(backend);
    SaveFiles files;
    files.guarded = sealed;
    files.prefs = texts;
    files.frame = std::make_shared<SaveSession>(std::move(backend), std::move(sealed), std::move(texts), std::move(counter),
                                                framesPerCommit);
    return files;
}

SaveFiles memoryStores(std::shared_ptr<SaveReport> report) {
    return storesOver(std::make_shared<MemoryBackend>(), Sealer(SealingKey::random()), std::move(report));
}

SaveFiles playWithoutSave(std::shared_ptr<SaveReport> report, std::string_view problem) {
    report->line(fmt::format("{}; playing on an in-memory save, so the progress of this run will not be kept", problem));
    return memoryStores(std::move(report));
}

std::optional<SealingKey> chooseKey(const SaveConfig& cfg, const fs::path& dir, SaveReport& report) {
    if (!cfg.keyHex.empty()) {
        if (auto key = SealingKey::fromHex(cfg.keyHex)) return key;
        report.line("the sealing key in the settings is not 64 hex digits; using the key file instead");
    }
    return loadOrMakeKeyFile(dir, report);
}

std::uint64_t lastWriteOf(SqliteBackend& backend, const Sealer& sealer) {
    const auto blob = backend.loadManifest();
    const auto manifest = blob ? Manifest::open(sealer, *blob) : std::nullopt;
    return manifest ? manifest->lastWrite : 0;
}

// Opens the save; one that is damaged, or older than the last write this installation
// made (an earlier copy put back), is set aside and a new one started.
SqliteBackend::Opened openOrReplace(const fs::path& file, const Sealer& sealer, std::uint64_t recorded,
                                    const std::shared_ptr<SaveReport>& report, Durability durability) {
    auto opened = SqliteBackend::open(file, sealer, report, recorded, durability);
    if (opened.backend) {
        const std::uint64_t last = lastWriteOf(*opened.backend, sealer);
        if (last >= recorded) return opened;
        opened = {nullptr, {true, fmt::format("it is an earlier copy (its last write is {}, the game's last was {})", last, recorded)}};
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
    return SqliteBackend::open(file, sealer, report, recorded, durability);
}
}  // namespace

SaveFiles openSave(const SaveConfig& cfg, std::ostream& out) {
    auto report = std::make_shared<SaveReport>(out);
    const fs::path dir = cfg.dataDir.empty() ? defaultDataDir() : cfg.dataDir;
    if (auto problem = prepareFolder(dir))
        return playWithoutSave(report, fmt::format("cannot use the save folder {} ({})", dir.string(), *problem));
    const auto key = chooseKey(cfg, dir, *report);
    if (!key) return playWithoutSave(report, fmt::format("no sealing key for the save in {}", dir.string()));
    const Sealer sealer(*key);

    auto counter = WriteCounterFile::open(dir, sealer, *report);
    const fs::path file = dir / saveFileName;
    auto opened = openOrReplace(file, sealer, counter ? counter->recorded() : 0, report, cfg.durability);
    if (!opened.backend)
        return playWithoutSave(report, fmt::format("cannot open the save {} ({})", file.string(), opened.failure.reason));
    return storesOver(std::move(opened.backend), sealer, report, std::move(counter), cfg.framesPerCommit);
}

SaveFiles openMemorySave() { return openMemorySave(std::clog); }

SaveFiles openMemorySave(std::ostream& report) { return memoryStores(std::make_shared<SaveReport>(report)); }

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "dicewall";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "dicewall";
    return "dicewall-data";
}

}  // namespace dw::store

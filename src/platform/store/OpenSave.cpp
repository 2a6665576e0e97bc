// Opening the player's save: folder, key, file, and every way each can fail without
// stopping the game.
#include "platform/store/GuardedPrefs.h"
#include "platform/store/KeyFile.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/SaveReport.h"
#include "platform/store/SealedPrefs.h"
#include "platform/store/SqliteBackend.h"
#include "platform/store/TextPrefs.h"

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>

namespace dw::store {
namespace fs = std::filesystem;
namespace {
constexpr const char* saveFileName = "save.db";

SaveFiles storesOver(std::shared_ptr<SaveBackend> backend, const Sealer& sealer, std::shared_ptr<SaveReport> report) {
    SaveFiles files;
    files.guarded = std::make_unique<SealedPrefs>(backend, sealer, std::move(report));
    files.prefs = std::make_unique<TextPrefs>(std::move(backend));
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
}  // namespace

SaveFiles openSave(const SaveConfig& cfg, std::ostream& out) {
    auto report = std::make_shared<SaveReport>(out);
    const fs::path dir = cfg.dataDir.empty() ? defaultDataDir() : cfg.dataDir;
    if (auto problem = prepareFolder(dir))
        return playWithoutSave(report, fmt::format("cannot use the save folder {} ({})", dir.string(), *problem));
    const auto key = chooseKey(cfg, dir, *report);
    if (!key) return playWithoutSave(report, fmt::format("no sealing key for the save in {}", dir.string()));
    const Sealer sealer(*key);

    const fs::path file = dir / saveFileName;
    auto opened = SqliteBackend::open(file, sealer, report);
    if (!opened.backend && opened.failure.damaged) {
        const MovedAside moved = moveAside(file);
        if (moved.to.empty())
            return playWithoutSave(report, fmt::format("the save {} cannot be read ({}) nor moved aside ({})",
                                                       file.string(), opened.failure.reason, moved.error));
        report->line(fmt::format("the save {} cannot be read ({}); moved it aside to {} and started a new save",
                                 file.string(), opened.failure.reason, moved.to.string()));
        opened = SqliteBackend::open(file, sealer, report);
    }
    if (!opened.backend)
        return playWithoutSave(report, fmt::format("cannot open the save {} ({})", file.string(), opened.failure.reason));
    return storesOver(std::move(opened.backend), sealer, report);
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

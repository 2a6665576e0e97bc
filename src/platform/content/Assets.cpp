/*
 * Finds the assets directory: currentAssetSearch gathers the inputs from the environment, the
 * process and the build, and findAssets chooses among them, touching the disk only to test the two
 * folders near the executable.
 */
#include "platform/content/Assets.h"

#include <cstdlib>
#include <system_error>

#ifndef DICEWALL_SOURCE_ASSETS
#define DICEWALL_SOURCE_ASSETS "assets"
#endif

namespace dw::content {
namespace fs = std::filesystem;

namespace {
bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

fs::path runningExecutable() {
    std::error_code error;
    // Linux's link to the running binary. Where it cannot be read the path stays empty, and
    // findAssets passes over the folders near the executable.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path{} : exe;
}
}  // namespace

AssetSearch currentAssetSearch() {
    AssetSearch search;
    if (const char* fromEnvironment = std::getenv("DICEWALL_ASSETS"); fromEnvironment && *fromEnvironment)
        search.fromEnvironment = fs::path{fromEnvironment};
    search.executable = runningExecutable();
    search.sourceAssets = fs::path{DICEWALL_SOURCE_ASSETS};
    return search;
}

fs::path findAssets(const AssetSearch& search) {
    if (search.fromEnvironment) return *search.fromEnvironment;
    if (!search.executable.empty()) {
        const fs::path exeDir = search.executable.parent_path();
        // For /opt/bin/dicewall the second candidate is /opt/share/dicewall/assets once the ".."
        // is folded away.
        for (const fs::path& candidate : {exeDir / "assets", exeDir / ".." / "share" / "dicewall" / "assets"})
            if (isDirectory(candidate)) return candidate.lexically_normal();
    }
    return search.sourceAssets;
}

fs::path assetsDir() { return findAssets(currentAssetSearch()); }

}  // namespace dw::content

#pragma once
// Where the game's authored data (tables, texts, layouts) is found on this machine.
#include <filesystem>
#include <optional>

namespace dw::content {

/// What the search for the assets directory looks at, gathered so that it can be
/// replaced in tests.
struct AssetSearch {
    std::optional<std::filesystem::path> fromEnvironment;  ///< DICEWALL_ASSETS, when set and not empty
    std::filesystem::path executable;                      ///< the running program, empty when unknown
    std::filesystem::path sourceAssets;                    ///< the assets folder of the source tree
};

/// The search of the running program: its environment, its own path and the source
/// tree it was built from.
AssetSearch currentAssetSearch();

/// The assets directory, first match wins: DICEWALL_ASSETS as given (even when it does
/// not exist, so a wrong setting shows up as missing files rather than being ignored);
/// `<exe dir>/assets`; `<exe dir>/../share/dicewall/assets` (an installed game); else
/// the source tree's assets.
std::filesystem::path findAssets(const AssetSearch& search);

/// findAssets(currentAssetSearch()).
std::filesystem::path assetsDir();

}  // namespace dw::content

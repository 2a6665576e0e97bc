// Finding the assets directory: the setting first, then beside the program, then the source tree.
#include "platform/content/Assets.h"

#include "ContentFiles.h"

#include <gtest/gtest.h>

namespace dw::content {
namespace {
namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempFolder;

// Builds small folder trees in a temporary folder and checks which assets directory `findAssets`
// picks for a given program path. The search takes its inputs as plain values, so the order of
// preference can be tested without touching the process; the AssetsDir tests then go through the
// real environment variable, which ScopedEnv puts back.
class AssetsSearch : public ::testing::Test {
protected:
    // `source-assets` is not created by these tests, so getting it back shows that the last choice
    // is returned without a check that it exists.
    AssetSearch searchFrom(const fs::path& exe) const { return AssetSearch{std::nullopt, exe, folder.path() / "source-assets"}; }
    fs::path makeFolder(const fs::path& relative) const {
        fs::create_directories(folder.path() / relative);
        return folder.path() / relative;
    }
    TempFolder folder;
};

TEST_F(AssetsSearch, TheSettingWinsEvenWhenItsFolderIsMissing) {
    makeFolder("bin/assets");
    AssetSearch search = searchFrom(folder.path() / "bin" / "dicewall");
    // This folder is not created while `bin/assets` is, so a search that skipped missing folders
    // would pick the wrong one.
    search.fromEnvironment = folder.path() / "nowhere";
    EXPECT_EQ(findAssets(search), folder.path() / "nowhere");
}

TEST_F(AssetsSearch, AnAssetsFolderBesideTheProgramComesNext) {
    const fs::path beside = makeFolder("bin/assets");
    // Both candidates exist, so the result shows their order and not just which one was found.
    makeFolder("share/dicewall/assets");
    EXPECT_EQ(findAssets(searchFrom(folder.path() / "bin" / "dicewall")), beside);
}

TEST_F(AssetsSearch, AnInstalledGameFindsItsSharedAssets) {
    // Seen from `bin/dicewall`, this is `../share/dicewall/assets`.
    const fs::path installed = makeFolder("share/dicewall/assets");
    makeFolder("bin");
    EXPECT_EQ(findAssets(searchFrom(folder.path() / "bin" / "dicewall")), installed);
}

TEST_F(AssetsSearch, AFileNamedAssetsIsNotAFolderOfAssets) {
    folder.write("bin/assets", "not a folder");
    EXPECT_EQ(findAssets(searchFrom(folder.path() / "bin" / "dicewall")), folder.path() / "source-assets");
}

TEST_F(AssetsSearch, OtherwiseTheSourceTreesAssetsAreUsed) {
    makeFolder("bin");
    EXPECT_EQ(findAssets(searchFrom(folder.path() / "bin" / "dicewall")), folder.path() / "source-assets");
    EXPECT_EQ(findAssets(searchFrom({})), folder.path() / "source-assets") << "program path unknown";
}

TEST(AssetsDir, FollowsTheDicewallAssetsSetting) {
    TempFolder folder;
    ScopedEnv setting{"DICEWALL_ASSETS", folder.path().string()};
    EXPECT_EQ(assetsDir(), folder.path());
}

TEST(AssetsDir, WithoutTheSettingFindsTheShippedTables) {
    ScopedEnv setting{"DICEWALL_ASSETS", std::nullopt};
    EXPECT_TRUE(fs::is_regular_file(assetsDir() / "tables" / "enemy.json")) << assetsDir();
    EXPECT_TRUE(fs::is_regular_file(assetsDir() / "lang" / "ru.json")) << assetsDir();
}

TEST(AssetsDir, AnEmptySettingCountsAsUnset) {
    ScopedEnv setting{"DICEWALL_ASSETS", ""};
    EXPECT_FALSE(currentAssetSearch().fromEnvironment.has_value());
}

}  // namespace
}  // namespace dw::content

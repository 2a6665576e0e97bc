/*
 * Checks how DiePictures turns the picture list in GameResources.json into die levels, and what it
 * falls back on when the list cannot be used. The fixture writes the asset into a temporary folder
 * that its TableLibrary reads, and this has to happen before InitResources, which takes the list
 * in. A picture's place in the list, counted from 0, is its level. The broken cases take the same
 * path and expect one reported problem and the built-in dice.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "board/DiePictures.h"
#include "core/DieLevels.h"
#include "platform/content/TableLibrary.h"
#include "support/TempDir.h"

namespace dw {
namespace {

class DiePicturesTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before InitResources reads it.
    void writeAsset(const std::string& text) { std::ofstream(assets.path() / "GameResources.json") << text; }

    // Declared before the library, which is built from its path; members are built in the order
    // they are declared.
    test::TempDir assets;
    content::TableLibrary library{assets.path()};
    DiePictures pictures;
};

TEST_F(DiePicturesTest, TheAssetsPicturesNameTheDiceAndTheirLevels) {
    writeAsset(R"({"items": ["pebble", "stone", "boulder"]})");
    pictures.InitResources(&library);
    EXPECT_TRUE(library.problems().empty());
    EXPECT_EQ(pictures.GetItemVisualById(1), "stone");
    // Three pictures have levels 0 to 2, so the highest is one less than their number.
    EXPECT_EQ(pictures.highestLevel(), 2);
    EXPECT_EQ(pictures.levelOfPicture("boulder"), 2);
    EXPECT_EQ(pictures.levelOfPicture("die1"), std::nullopt) << "a name the asset does not list is no die";
    EXPECT_EQ(pictures.levelOfPicture("cell"), std::nullopt);
}

struct BrokenAsset {
    const char* name;
    const char* text;  ///< nullptr: no file at all
    const char* says;
};

class DiePicturesBroken : public DiePicturesTest, public ::testing::WithParamInterface<BrokenAsset> {};

TEST_P(DiePicturesBroken, IsReportedWithItsFileAndLeavesTheBuiltInDice) {
    // Without a text nothing is written, which leaves the folder with no asset at all.
    if (GetParam().text) writeAsset(GetParam().text);
    pictures.InitResources(&library);
    ASSERT_EQ(library.problems().size(), 1u);
    const std::string told = content::describe(library.problems().front());
    EXPECT_NE(told.find("GameResources.json"), std::string::npos) << told;
    EXPECT_NE(told.find(GetParam().says), std::string::npos) << told;
    EXPECT_NE(told.find("the built-in die pictures are shown"), std::string::npos) << told;
    EXPECT_EQ(pictures.highestLevel(), kTopDieLevel);
    EXPECT_EQ(pictures.levelOfPicture("die5"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, DiePicturesBroken,
    ::testing::Values(BrokenAsset{"Missing", nullptr, "GameResources.json"},
                      BrokenAsset{"NotJson", "{\"items\": [", "line 1"},
                      BrokenAsset{"NoList", R"({"items": "die0"})", "must be a list of picture names"},
                      BrokenAsset{"EmptyList", R"({"items": []})", "must be a list of picture names"},
                      BrokenAsset{"ANumberForAName", R"({"items": ["die0", 7]})", "every entry must be a picture name, not 7"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dw

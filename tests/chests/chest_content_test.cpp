// The chest content: the shipped file, the copy built into the game, and what a broken file
// is reported as (naming the file, the chest, the slot and the card) before the built-in
// copy is played.
#include "ChestPlay.h"
#include "chests/ChestContent.h"
#include "platform/content/ContentFiles.h"

namespace dw::test {
namespace {

using content::testing::sourceAssets;
using content::testing::TempFolder;

// Compares the file with the compiled-in copy as a whole, then walks the chests by number, so a
// mismatch in slot count is reported under the opener's name.
TEST(ChestContent, TheShippedFileIsTheBuiltInCopyAndFillsEverySlot) {
    auto shipped = ChestContent::load(sourceAssets() / "chests.json");
    // The text after the assertion is evaluated only when it fails. That matters here, because
    // std::get of LoadProblem throws on a variant that holds content.
    ASSERT_TRUE(std::holds_alternative<ChestContent>(shipped)) << std::get<content::LoadProblem>(shipped).message;
    const ChestContent& content = std::get<ChestContent>(shipped);
    EXPECT_EQ(content, ChestContent::builtIn()) << "rebuild: the built-in copy is made when the game is configured";
    for (int number = 1; number <= ChestContent::kChests; ++number) {
        // Chest numbers start at 1 and the array at 0, so chest 4 is chests[3].
        const auto& slots = content.chests[static_cast<size_t>(number - 1)];
        ASSERT_EQ(static_cast<int>(slots.size()), ChestContent::slotsOf(number)) << ChestContent::openerOf(number);
        for (const auto& slot : slots) EXPECT_FALSE(slot.empty());
    }
}

// A dearer chest is richer: more cards, and more in each of its kinds of card.
TEST(ChestContent, EachDearerChestGivesMoreOfEveryKindOfCard) {
    const ChestContent& content = ChestContent::builtIn();
    // Finds the largest amount called `field` on any card in any slot of a chest. It looks at the
    // best possible draw, not at totals or averages.
    auto largest = [&](int number, std::string_view field) {
        // Starting from 0 means a chest without the field counts as 0. A dearer chest that lacks a
        // kind of card therefore fails the comparison instead of being skipped.
        std::int32_t most = 0;
        for (const auto& slot : content.chests[static_cast<size_t>(number - 1)])
            for (const CardTemplate& card : slot)
                for (const auto& [name, amount] : card.amounts)
                    if (name == field) most = std::max(most, amount);
        return most;
    };
    // One amount stands for each of the five card kinds. Comparing neighbours is enough, since 2
    // over 1, 3 over 2 and 4 over 3 put the whole range in order; equal amounts fail as well.
    for (std::string_view field : {"damage", "army1", "gold", "gem", "energy"})
        for (int number = 2; number <= ChestContent::kChests; ++number)
            EXPECT_GT(largest(number, field), largest(number - 1, field)) << field << " in chest " << number;
}

// Holds plain pointers, so whatever text a case points to has to outlive the test run.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* where;    ///< what the problem names
    const char* message;  ///< part of what it says
};

// A fragment without the outer braces, so that it can be joined to others with commas. Its three
// slots are the number the boss chest needs, which keeps it from adding a problem of its own.
const char* const kGoodLucky = R"("BossChest": [[{"grant": "CardRewardGold", "picture": "gold", "gold": 5}],
  [{"grant": "CardRewardGold", "picture": "gold", "gold": 5}], [{"grant": "CardRewardGold", "picture": "gold", "gold": 5}]])";
// The silver chest with its 4 slots and the magic chest with its 6. The epic chest is left out on
// purpose: withEpicThirdSlot adds one, and kMissingEpic uses the gap itself.
const char* const kGoodRest = R"("SilverChest": [[{"grant": "CardRewardGem", "picture": "gem", "gem": 1}], [{"grant": "CardRewardGem", "picture": "gem", "gem": 1}],
  [{"grant": "CardRewardGem", "picture": "gem", "gem": 1}], [{"grant": "CardRewardGem", "picture": "gem", "gem": 1}]],
 "MagicChest": [[{"grant": "CardRewardEnergy", "picture": "energy", "energy": 1}], [{"grant": "CardRewardEnergy", "picture": "energy", "energy": 1}],
  [{"grant": "CardRewardEnergy", "picture": "energy", "energy": 1}], [{"grant": "CardRewardEnergy", "picture": "energy", "energy": 1}],
  [{"grant": "CardRewardEnergy", "picture": "energy", "energy": 1}], [{"grant": "CardRewardEnergy", "picture": "energy", "energy": 1}]])";

/// A whole file whose epic chest has `thirdSlot` as its third slot.
std::string withEpicThirdSlot(const std::string& thirdSlot) {
    // A valid card for slots 1, 2, 4 and 5. With five slots in place and the rest of the file
    // good, only the third slot can be at fault, so a report has to name slot 3.
    const std::string card = R"({"grant": "CardReward", "picture": "damage", "damage": 2})";
    // `thirdSlot` brings its own square brackets, unlike the card around it: passing [] gives an
    // empty slot, not a slot with an empty card.
    return std::string("{") + kGoodLucky + ",\n" + kGoodRest + ",\n \"EpicChest\": [[" + card + "], [" + card + "], " + thirdSlot +
           ", [" + card + "], [" + card + "]]}";
}

class BrokenChests : public ::testing::TestWithParam<BrokenCase> {};

// Each case is checked from both sides: the content falls back to the built-in copy, and the
// problem text carries the file path, the place and the reason. Only parts of the text are
// matched, so its wording may change around them.
TEST_P(BrokenChests, AreReportedWhereTheyAreWrongAndTheBuiltInCopyIsPlayed) {
    const BrokenCase& c = GetParam();
    TempFolder folder;
    auto file = folder.write("chests.json", c.json);
    LoadedChests loaded = loadChestsOrBuiltIn(file);
    EXPECT_EQ(loaded.content, ChestContent::builtIn());
    EXPECT_NE(loaded.problem.find(file.string()), std::string::npos) << loaded.problem;
    EXPECT_NE(loaded.problem.find(c.where), std::string::npos) << loaded.problem;
    EXPECT_NE(loaded.problem.find(c.message), std::string::npos) << loaded.problem;
}

// These strings sit at namespace scope because the cases keep only their c_str() pointers. Built
// as temporaries inside the list below, they would be gone before a test wrote them to disk.
const std::string kEmptySlot = withEpicThirdSlot("[]");
// The first card is valid, so the report must count on to card 2 rather than name the slot alone.
const std::string kUnknownKind = withEpicThirdSlot(R"([{"grant": "CardReward", "picture": "damage", "damage": 1},
  {"grant": "CardDragon", "picture": "boss", "fire": 3}])");
const std::string kNegative = withEpicThirdSlot(R"([{"grant": "CardArmy", "picture": "army1", "army1": -3}])");
// The amount is a proper one for a gem card but is given to a gold card, which checks that amounts
// are matched against the card's own kind.
const std::string kForeignAmount = withEpicThirdSlot(R"([{"grant": "CardRewardGold", "picture": "gold", "gem": 3}])");
const std::string kNothing = withEpicThirdSlot(R"([{"grant": "CardRewardGold", "picture": "gold", "gold": 0}])");
const std::string kNoPicture = withEpicThirdSlot(R"([{"grant": "CardRewardGold", "gold": 10}])");
const std::string kFraction = withEpicThirdSlot(R"([{"grant": "CardRewardGold", "picture": "gold", "gold": 2.5}])");
const std::string kMissingEpic = std::string("{") + kGoodLucky + ",\n" + kGoodRest + "}";
// The other three chests are absent too, yet the case expects the report to name BossChest and the
// 3 slots it needs.
const std::string kShortLucky = R"({"BossChest": [[{"grant": "CardRewardGold", "picture": "gold", "gold": 5}]]})";

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenChests,
    ::testing::Values(BrokenCase{"AnEmptySlot", kEmptySlot.c_str(), "EpicChest, slot 3", "empty"},
                      BrokenCase{"AnUnknownCardKind", kUnknownKind.c_str(), "EpicChest, slot 3, card 2", "unknown card kind 'CardDragon'"},
                      BrokenCase{"ANegativeAmount", kNegative.c_str(), "EpicChest, slot 3, card 1, amount 'army1'", "negative"},
                      BrokenCase{"AnAmountOfAnotherKind", kForeignAmount.c_str(), "EpicChest, slot 3, card 1", "'gem' is not an amount of CardRewardGold"},
                      BrokenCase{"ACardGrantingNothing", kNothing.c_str(), "EpicChest, slot 3, card 1", "grants nothing"},
                      BrokenCase{"ACardWithoutPicture", kNoPicture.c_str(), "EpicChest, slot 3, card 1", "picture"},
                      BrokenCase{"AFraction", kFraction.c_str(), "amount 'gold'", "whole number"},
                      BrokenCase{"AMissingChest", kMissingEpic.c_str(), "EpicChest", "missing"},
                      BrokenCase{"TooFewSlots", kShortLucky.c_str(), "BossChest", "3 slots"},
                      BrokenCase{"MalformedJson", "{\"BossChest\": [[", "", "malformed JSON at line 1"},
                      BrokenCase{"NotAnObject", "[1, 2]", "", "must be an object"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ChestContent, AMissingFileIsReportedByName) {
    TempFolder folder;
    // The folder exists but nothing was written to it, so only the file itself is missing.
    LoadedChests loaded = loadChestsOrBuiltIn(folder.path() / "chests.json");
    EXPECT_EQ(loaded.content, ChestContent::builtIn());
    EXPECT_NE(loaded.problem.find("chests.json: missing file"), std::string::npos) << loaded.problem;
}

// The game goes on with the built-in chests when the file on disk is broken.
TEST(ChestContent, ABrokenFileOnDiskStillOpensChests) {
    TempFolder folder;
    // The whole asset folder is copied so that every other asset loads as usual and chests.json is
    // the one difference.
    std::filesystem::copy(sourceAssets(), folder.path() / "assets", std::filesystem::copy_options::recursive);
    folder.write("assets/chests.json", kEmptySlot);
    // Set before the Harness is built, so the game sees the changed folder from its start. Being
    // declared first, it is also destroyed after the Harness.
    content::testing::ScopedEnv assets("DICEWALL_ASSETS", (folder.path() / "assets").string());
    Harness h;
    enterChests(h, 3);
    EXPECT_NE(h.read("ChestCreate.assetProblem").find("EpicChest, slot 3"), std::string::npos);
    ASSERT_TRUE(runUntil(h, [&] { return h.read("EpicChest.buttonClaim") == "true"; }));
    // Five cards is the full epic chest, so the third slot, empty in the file on disk, was filled
    // from the built-in copy.
    EXPECT_EQ(cardsShown(h), 5);
}

}  // namespace
}  // namespace dw::test

// The merge board: buying, dragging, merging and the saved board.
#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "board/Turrets.h"
#include "core/SaveKeys.h"
#include "platform/character/ProjectileWeapon.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "upgrades/WeaponLevel.h"

namespace dw::test {
namespace {

/// Puts dice on cells through the store and restarts, as a returning player would.
void withSavedBoard(Harness& h, std::initializer_list<std::pair<int, int>> cellsAndLevels) {
    // Each pair is a cell and then a level, so {7, 3} puts a level 3 die on cell 7. The board is
    // filled from the store as it starts, so the writes must come before the restart; a cell not
    // listed keeps what the store already held for it.
    for (auto [cell, level] : cellsAndLevels) keys::SaveItemSlot.write(h.store(), cell, level);
    h.restart();
}

// Adds one for each of the cells 0 to 14 that does not read "empty". A die in hand is not counted,
// since its cell reads empty from the pick-up on.
int diceOnBoard(Harness& h) {
    int count = 0;
    for (int cell = 0; cell < 15; ++cell) count += h.read("slot:" + std::to_string(cell)) != "empty";
    return count;
}

// Starting from 500 gold, the three dice cost 10, 12 and 14, which leaves 490, 478 and 464. The
// price of 16 that is shown and stored is that of the fourth die.
TEST(MergeBoard, DicePriceRisesByTwoAndSurvivesARestart) {
    Harness h;
    h.run(R"(expect GameController.buildGold 10
call GameController.PlaceRandomItem
expect ResourcesController.gold 490
expect GameController.buildGold 12
call GameController.PlaceRandomItem
expect ResourcesController.gold 478
call GameController.PlaceRandomItem
expect ResourcesController.gold 464
expect store:buildGold 16
expect store:Gold 464
expect GameController[Board].buildGoldText 16
expect MissionController.currentValue3 3)");
    // Only the number of filled cells is checked, not which ones, so the test holds wherever the
    // dice land.
    EXPECT_EQ(diceOnBoard(h), 3);
    h.restart();
    // A price that was not read back from the store would show as 10 again here.
    h.run("expect GameController.buildGold 16\nexpect GameController.buildGoldText 16");
    EXPECT_EQ(diceOnBoard(h), 3);
}

TEST(MergeBoard, ShortOfGoldShowsTheNoticeAndChangesNothing) {
    Harness h;
    // 9 gold is one short of the first price of 10, so this is the nearest miss. Besides the
    // notice, the refusal must leave gold, price and board as they were.
    h.run(R"(set ResourcesController.gold 9
call GameController.PlaceRandomItem
expect GameController.notRes true
expect ResourcesController.gold 9
expect GameController.buildGold 10
expect GameController.soundNoRessources 1
expect GameController.soundCreateItem 0
call PanelCloser.Close
expect GameController.notRes false)");
    EXPECT_EQ(diceOnBoard(h), 0);
}

TEST(MergeBoard, FullBoardRefusesWithoutSpending) {
    Harness h;
    // Fifteen dice at 10, 12 and so on up to 38 cost 360 together, which leaves 140 of the 500
    // gold. That still covers the next price of 40, so the sixteenth purchase can fail only for
    // want of a free cell.
    for (int i = 0; i < 15; ++i) h.run("call GameController.PlaceRandomItem");
    std::string gold = h.read("ResourcesController.gold");
    // The price stands at 10 + 15 * 2 = 40 after the fifteenth die, and the refused purchase must
    // not raise it further.
    h.run("call GameController.PlaceRandomItem\nexpect GameController.soundNoPlaces 1\nexpect GameController.buildGold 40");
    EXPECT_EQ(h.read("ResourcesController.gold"), gold);
    EXPECT_EQ(diceOnBoard(h), 15);
}

TEST(MergeBoard, SpaceKeyBuysADie) {
    Harness h;
    // The first die costs 10 of the 500 gold, so 490 shows that one press bought exactly one die.
    h.run("key space\nexpect ResourcesController.gold 490");
    EXPECT_EQ(diceOnBoard(h), 1);
}

TEST(MergeBoard, EqualDiceMergeIntoTheNextLevelOnTheTarget) {
    Harness h;
    withSavedBoard(h, {{1, 3}, {7, 3}});
    // The die dragged from cell 7 lands on the equal die of cell 1, and 3 and 3 become one level 4
    // die there. The source cell is saved as 999999, the mark for an empty cell, so a restart does
    // not bring the used die back.
    h.run(R"(drag 7 1
expect slot:1 4
expect slot:7 empty
expect store:SaveItemSlot1 4
expect store:SaveItemSlot7 999999
expect GameController.soundMerge 1
expect MissionController.currentValue4 1)");
    // The merge uses up the carried copy as well; one still in hand could be dropped a second
    // time.
    EXPECT_EQ(h.component<GameController>().carryingItem, nullptr);
}

struct DropCase {
    const char* name;
    int fromLevel, toLevel;  // levels on cells 2 and 3
    // A cell number, or "off" for a release away from the board.
    const char* target;      // where the die is released
    // The expected readings of cells 2 and 3 after the drop: a level, or "empty".
    const char *cell2, *cell3;
};

class DropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropTest, DieEndsWhereTheRulesSay) {
    const DropCase& c = GetParam();
    Harness h;
    withSavedBoard(h, {{2, c.fromLevel}, {3, c.toLevel}});
    h.run(std::string("drag 2 ") + c.target);
    EXPECT_EQ(h.read("slot:2"), c.cell2);
    EXPECT_EQ(h.read("slot:3"), c.cell3);
    // An empty cell reads "empty" on the board but 999999 in the store, so the expectation is
    // translated. The std::string makes the comparison go by text and not by pointer.
    EXPECT_EQ(h.read("store:SaveItemSlot2"), c.cell2 == std::string("empty") ? "999999" : c.cell2);
    // No case here may merge, not even the two level 11 dice: they are equal, but there is no
    // higher level for them to become.
    EXPECT_EQ(h.read("GameController.soundMerge"), "0");
}

INSTANTIATE_TEST_SUITE_P(MergeBoard, DropTest,
                         ::testing::Values(DropCase{"OtherLevelReturns", 2, 5, "3", "2", "5"},
                                           DropCase{"HighestLevelsDoNotMerge", 11, 11, "3", "11", "11"},
                                           DropCase{"OffTheBoardReturns", 4, 1, "off", "4", "1"},
                                           DropCase{"OwnCellTakesItBack", 6, 1, "2", "6", "1"},
                                           DropCase{"EmptyCellTakesIt", 6, 1, "9", "empty", "1"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(MergeBoard, ReleaseOverADieWhileCarryingNothingPicksItUp) {
    Harness h;
    withSavedBoard(h, {{4, 2}, {6, 2}});
    // A release alone over cell 4 picks its die up; the copy waits for the next press.
    auto& board = h.component<GameController>();
    // Positions are taken from the live cells, so the test does not depend on how the board is
    // laid out.
    engine::Vec3 cell4 = board.GetSlotById(4)->object().position();
    engine::Vec3 cell6 = board.GetSlotById(6)->object().position();
    h.run("pointer up " + std::to_string(cell4.x) + " " + std::to_string(cell4.y));
    EXPECT_EQ(h.read("slot:4"), "empty");
    EXPECT_NE(board.carryingItem, nullptr);
    // The press over cell 6 acts as the drop: the carried level 2 die meets its equal there, and
    // the two become level 3.
    h.run("pointer down " + std::to_string(cell6.x) + " " + std::to_string(cell6.y));
    EXPECT_EQ(h.read("slot:6"), "3");
    EXPECT_EQ(board.carryingItem, nullptr);
}

TEST(MergeBoard, CarriedCopyFollowsThePointer) {
    Harness h;
    withSavedBoard(h, {{0, 1}});
    auto& board = h.component<GameController>();
    engine::Vec3 cell0 = board.GetSlotById(0)->object().position();
    h.run("pointer down " + std::to_string(cell0.x) + " " + std::to_string(cell0.y));
    // An assertion that ends the test, because the carried copy is dereferenced below.
    ASSERT_NE(board.carryingItem, nullptr);
    // The copy is given 30 frames to reach the pointer, and the tolerance of 0.05 allows for a
    // small remaining distance.
    h.run("pointer move 0 3\nframes 30");
    engine::Vec3 copy = board.carryingItem->object().position();
    EXPECT_NEAR(copy.x, 0, 0.05);
    EXPECT_NEAR(copy.y, 3, 0.05);
}

struct RestoreCase {
    const char* name;
    int stored;
    // With 0 the second restore is skipped, and the case checks the restart alone.
    int builder;
    const char* shown;
    // Checked apart from the shown level because the two can differ: -1 shows an empty cell but
    // stays -1 in the store.
    const char* storedAfter;
};

class RestoreTest : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreTest, SavedCellIsRestoredAsTheRulesSay) {
    const RestoreCase& c = GetParam();
    Harness h;
    h.store().setInt("SaveItemSlot5", c.stored);
    h.restart();
    // The builder level only matters from the moment it is set; restore again with it.
    if (c.builder > 0) {
        h.state().UpgradeTower.builder = c.builder;
        // The restart has already put a die on cell 5, so the cell is emptied first. The stored
        // value is written again only after that, so that nothing the first restore or the grab
        // left under the key decides the result.
        h.component<GameController>().GetSlotById(5)->ItemGrabbed();
        h.store().setInt("SaveItemSlot5", c.stored);
        h.component<GameController>().CreateSaveItem();
    }
    EXPECT_EQ(h.read("slot:5"), c.shown);
    EXPECT_EQ(h.read("store:SaveItemSlot5"), c.storedAfter);
}

// Where a restore changes the level, the store must follow: 1 with builder 3 is shown and saved as
// 3, and 50 is shown and saved as 11, the highest level.
INSTANTIATE_TEST_SUITE_P(MergeBoard, RestoreTest,
                         ::testing::Values(RestoreCase{"EmptyMark", 999999, 0, "empty", "999999"},
                                           RestoreCase{"Negative", -1, 0, "empty", "-1"},
                                           RestoreCase{"Level7", 7, 0, "7", "7"},
                                           RestoreCase{"BelowBuilderIsRaised", 1, 3, "3", "3"},
                                           RestoreCase{"BeyondTheLastPictureIsTheHighestDie", 50, 0, "11", "11"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Each die carries one weapon object per level, in level order; only its own level's fires.
TEST(MergeBoard, ADieCarriesTheTurretOfEveryLevelAndShowsItsOwn) {
    Harness h;
    withSavedBoard(h, {{5, 7}});
    const Item* die = h.component<GameController>().GetSlotById(5)->currentItem;
    ASSERT_NE(die, nullptr);
    // The list must match the child objects in number and order, because a level is used below as
    // an index into it.
    ASSERT_EQ(die->weapons, die->object().children());
    ASSERT_EQ(die->weapons.size(), 12U);
    for (int level = 0; level < 12; ++level) {
        const engine::Object& weapon = *die->weapons[static_cast<size_t>(level)];
        EXPECT_EQ(weapon.name(), "Weapon" + std::to_string(level));
        // For this level 7 die, just the object at index 7 is active, and the other eleven are
        // present but switched off.
        EXPECT_EQ(weapon.activeSelf(), level == 7) << weapon.name();
        const auto* gun = weapon.getComponent<character::ProjectileWeapon>();
        ASSERT_NE(gun, nullptr) << weapon.name();
        EXPECT_EQ(gun->projectileTemplate, "Bullet" + std::to_string(level));
        EXPECT_EQ(gun->range, turretAt(h.engine(), level).range) << weapon.name();
        EXPECT_EQ(gun->projectileSpeed, turretAt(h.engine(), level).projectileSpeed) << weapon.name();
        const auto* upgrade = weapon.getComponent<WeaponLevel>();
        ASSERT_NE(upgrade, nullptr) << weapon.name();
        // The upgrade component must point to the gun on its own object; one pointing to another
        // level's gun would change the wrong turret.
        EXPECT_EQ(upgrade->projectileWeapon, gun) << weapon.name();
    }
}

TEST(MergeBoard, ADieInHandGoesBackToItsCellWhenTheGamePauses) {
    Harness h;
    withSavedBoard(h, {{8, 5}});
    h.run("pointer down 0 0");  // somewhere off the cells: nothing happens
    auto& board = h.component<GameController>();
    engine::Vec3 cell8 = board.GetSlotById(8)->object().position();
    h.run("pointer down " + std::to_string(cell8.x) + " " + std::to_string(cell8.y));
    // Proves that the die really left its cell. Without this, the checks after the pause would
    // also pass if the pick-up had never happened.
    ASSERT_EQ(h.read("store:SaveItemSlot8"), "999999");
    h.run("app pause\nexpect slot:8 5\nexpect store:SaveItemSlot8 5");
    EXPECT_EQ(board.carryingItem, nullptr);
}

TEST(MergeBoard, ADieInHandIsNotLostWhenTheApplicationQuitsOrTheSceneIsLeft) {
    for (const char* leave : {"app quit", "app restart"}) {
        SCOPED_TRACE(leave);
        TempDir dir;
        // The directory is declared before the harness, so it is destroyed after it and outlives
        // the store kept in it.
        Harness h(Harness::onDisk(dir.path()));
        withSavedBoard(h, {{10, 4}});
        engine::Vec3 cell10 = h.component<GameController>().GetSlotById(10)->object().position();
        h.run("pointer down " + std::to_string(cell10.x) + " " + std::to_string(cell10.y));
        ASSERT_EQ(h.read("store:SaveItemSlot10"), "999999");
        h.run(leave);
        // Leaving with the die in hand must write level 4 back to cell 10 in place of the empty
        // mark.
        EXPECT_EQ(h.read("store:SaveItemSlot10"), "4");
    }
}

// The save holds the carried die under keys of its own from the pick-up to the drop, so a
// game killed mid-drag (the save as at the end of that frame) finds it again.
TEST(MergeBoard, ADieInHandIsKeptInTheSaveUntilTheDropLandsIt) {
    Harness h;
    withSavedBoard(h, {{10, 4}});
    engine::Vec3 cell10 = h.component<GameController>().GetSlotById(10)->object().position();
    h.run("pointer down " + std::to_string(cell10.x) + " " + std::to_string(cell10.y));
    // The carried keys hold the die's level, 4, and the cell it came from, 10, while that cell
    // itself is already saved as empty.
    h.run(R"(expect store:SaveItemSlot10 999999
expect store:carriedItemId 4
expect store:carriedSlotId 10)");
    const engine::Vec3 cell2 = h.component<GameController>().GetSlotById(2)->object().position();
    h.run("pointer up " + std::to_string(cell2.x) + " " + std::to_string(cell2.y));
    // Once the die is saved on cell 2, the carried key returns to 999999; if it stayed at 4, the
    // next start would find the same die twice.
    h.run(R"(expect store:SaveItemSlot2 4
expect store:carriedItemId 999999)");
}

TEST(MergeBoard, ADieLeftInHandByAKilledGameComesBackToItsCell) {
    struct Case {
        const char* name;
        int originLevel;  ///< what the origin cell holds in the save (999999: empty, as the pick-up left it)
        int expectedCell;
    };
    // With cell 10 free, the level 5 die returns there. With a level 2 die already on it, the
    // carried one goes to cell 0 instead and neither is lost.
    for (const Case c : {Case{"its cell is free", keys::kEmptyCell, 10}, Case{"its cell is taken", 2, 0}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        keys::SaveItemSlot.write(h.store(), 10, c.originLevel);
        keys::carriedItemId.write(h.store(), 5);
        keys::carriedSlotId.write(h.store(), 10);
        h.restart();
        EXPECT_EQ(h.read("slot:" + std::to_string(c.expectedCell)), "5");
        EXPECT_EQ(h.read("store:carriedItemId"), "999999");
        // The second case expects two dice, the one that held the cell and the one brought back.
        EXPECT_EQ(diceOnBoard(h), c.originLevel == keys::kEmptyCell ? 1 : 2);
    }
}

TEST(MergeBoard, BuyingWhileADieIsInHandKeepsItsCellForIt) {
    Harness h;
    // Every cell but 0 holds a die; the die of cell 0 is picked up, leaving only its cell empty.
    for (int cell = 1; cell < 15; ++cell) keys::SaveItemSlot.write(h.store(), cell, 1);
    keys::SaveItemSlot.write(h.store(), 0, 6);
    h.restart();
    auto& board = h.component<GameController>();
    engine::Vec3 cell0 = board.GetSlotById(0)->object().position();
    h.run("pointer down " + std::to_string(cell0.x) + " " + std::to_string(cell0.y));
    ASSERT_NE(board.carryingItem, nullptr);
    // The one empty cell belongs to the die in hand, so Space is refused as on a full board,
    // although 500 gold would pay the price of 10. The release then finds cell 0 still free.
    h.run(R"(key space
expect GameController.soundNoPlaces 1
expect ResourcesController.gold 500
expect GameController.buildGold 10
expect slot:0 empty
pointer up 0 7.5
expect slot:0 6
expect store:SaveItemSlot0 6)");
    // The reading of the cell gives one level only, so a second die object stacked on it would
    // show up only in the number of children.
    EXPECT_EQ(board.GetSlotById(0)->object().children().size(), 1u) << "one die object on the cell";
}

}  // namespace
}  // namespace dw::test

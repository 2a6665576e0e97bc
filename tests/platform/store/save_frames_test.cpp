// A frame's writes: seen by reads at once, on disk together at the commit, and a value
// written as it already stands is not written again.
#include "platform/store/SaveFolderTest.h"

namespace dw::store {
namespace {
using namespace test;

// Gives the blob as hex text, so that binary data, zero bytes included, can be compared as a
// string.
std::string blobOf(const fs::path& save, const std::string& key) {
    return querySave(save, "SELECT hex(blob) FROM sealed WHERE key = '" + key + "'");
}

TEST_F(SaveFolder, AFramesWritesReachTheSaveTogetherAtItsCommit) {
    start();
    guarded().setInt("Gold", 450);
    guarded().setInt("buildGold", 12);
    guarded().setInt("SaveItemSlot3", 1);
    prefs().setString("ExitTime", "2024-05-06-07-08-09");
    EXPECT_EQ(guarded().getInt("Gold", 500), 450) << "a read sees the write at once";
    EXPECT_EQ(querySave(saveFile(), "SELECT count(*) FROM sealed"), "0") << "nothing on disk before the commit";
    EXPECT_EQ(querySave(saveFile(), "SELECT count(*) FROM texts"), "0");

    files.commit();
    // Four rows are sealed in all: the three numbers and the seal of ExitTime, whose kind is
    // 'text' and which is therefore left out of this count.
    EXPECT_EQ(querySave(saveFile(), "SELECT count(*) FROM sealed WHERE kind != 'text'"), "3");
    EXPECT_EQ(querySave(saveFile(), "SELECT count(*) FROM sealed WHERE key = 'text:ExitTime'"), "1") << "the text's seal with it";
    EXPECT_EQ(querySave(saveFile(), "SELECT value FROM texts WHERE key = 'ExitTime'"), "2024-05-06-07-08-09");
    EXPECT_EQ(report.str(), "");
}

TEST_F(SaveFolder, GroupedFramesReachTheSaveAtTheEndOfEachGroupAndACommitWritesAtOnce) {
    // The last setting is the number of frames in a group: the first two frame ends leave the save
    // alone and the third writes.
    files = openSave({dir(), "", Durability::Cached, 3}, report);
    auto storedGold = [&] { return querySave(saveFile(), "SELECT count(*) FROM sealed WHERE key = 'Gold'"); };
    guarded().setInt("Gold", 10);
    files.frame->frameEnded();
    files.frame->frameEnded();
    EXPECT_EQ(storedGold(), "0") << "the group is not over";
    EXPECT_EQ(guarded().getInt("Gold", 0), 10) << "a read sees the write at once";
    files.frame->frameEnded();
    EXPECT_EQ(storedGold(), "1");

    const std::string third = blobOf(saveFile(), "Gold");
    guarded().setInt("Gold", 20);
    files.frame->frameEnded();
    files.commit();  // a pause, a quit or a scene change does not wait for the group
    // One frame of the new group had ended when the commit came. If the commit did not restart the
    // count, the second of the next two frame ends would be the third and would write Gold too
    // early.
    const std::string atPause = blobOf(saveFile(), "Gold");
    EXPECT_NE(atPause, third);
    guarded().setInt("Gold", 30);
    files.frame->frameEnded();
    files.frame->frameEnded();
    EXPECT_EQ(blobOf(saveFile(), "Gold"), atPause) << "a commit starts the next group";
    files.frame->frameEnded();
    EXPECT_NE(blobOf(saveFile(), "Gold"), atPause);
    start();
    EXPECT_EQ(guarded().getInt("Gold", 0), 30);
    EXPECT_EQ(report.str(), "");
}

TEST_F(SaveFolder, AValueWrittenAsItStandsIsNotWrittenAgain) {
    start();
    guarded().setInt("Gold", 450);
    guarded().setBool("rewardOpen1", true);
    prefs().setString("ExitTime", "2024-05-06-07-08-09");
    files.commit();
    const std::string gold = blobOf(saveFile(), "Gold");
    // The manifest is compared as well, because a commit that changes nothing must not seal it
    // again either.
    const std::string manifest = querySave(saveFile(), "SELECT hex(value) FROM meta WHERE name = 'manifest'");

    guarded().setInt("Gold", 450);
    guarded().setBool("rewardOpen1", true);
    prefs().setString("ExitTime", "2024-05-06-07-08-09");
    files.commit();
    EXPECT_EQ(blobOf(saveFile(), "Gold"), gold) << "every seal draws a new nonce, so a rewrite would show";
    EXPECT_EQ(querySave(saveFile(), "SELECT hex(value) FROM meta WHERE name = 'manifest'"), manifest);

    // A real change must alter the blob; without this check, the comparisons above would also pass
    // if commits had stopped writing altogether.
    guarded().setInt("Gold", 451);
    files.commit();
    EXPECT_NE(blobOf(saveFile(), "Gold"), gold);
}

TEST_F(SaveFolder, WhatAQuitLeavesUncommittedIsWrittenAsTheStoresClose) {
    start();
    // No commit follows these changes, so closing the stores in quit() must write them. The silent
    // start afterwards shows that the rows and the list of values were stored in agreement.
    guarded().setInt("Gold", 321);
    guarded().deleteKey("Gem");
    quit();
    start();
    EXPECT_EQ(guarded().getInt("Gold", 500), 321);
    EXPECT_FALSE(guarded().hasKey("Gem"));
    EXPECT_EQ(report.str(), "");
}

}  // namespace
}  // namespace dw::store

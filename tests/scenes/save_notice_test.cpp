// A game that cannot use its save folder tells the player, once a run, that its progress
// will not be kept, over every pop-up the main scene opened as it started: here because
// another game holds the folder.
#include <gtest/gtest.h>

#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

bool noticeShown(Harness& game) {
    engine::Object* notice = game.scene().find("SaveNotKept");
    return notice && notice->activeInHierarchy();
}

TEST(SaveNotice, TheSecondGameOnAFolderSaysItsProgressIsNotKeptOnce) {
    TempDir folder;
    Harness first(Harness::onDisk(folder.path()));
    first.frames(2);
    EXPECT_FALSE(noticeShown(first)) << "the game that holds the folder keeps its progress";

    Harness second(Harness::onDisk(folder.path()));
    second.frames(2);  // it opens a frame after the scene's start, over what the start opened
    ASSERT_TRUE(noticeShown(second));
    EXPECT_EQ(engine::topPopUp(second.scene()), second.scene().find("SaveNotKept")->getComponent<engine::PopUp>())
        << "it lies over the pop-ups the scene opened as it started";
    const auto* text = second.scene().find("SaveNotKeptText")->getComponent<engine::Text>();
    EXPECT_NE(text->text.find("progress will not be kept"), std::string::npos) << text->text;

    second.run("key escape");
    EXPECT_FALSE(noticeShown(second)) << "OK and Escape close it";
    second.engine().loadScene("MainScene");
    ASSERT_TRUE(second.game().runUntilScene("MainScene"));
    second.frames(2);
    EXPECT_FALSE(noticeShown(second)) << "told once a run, not at every return to the main scene";
}

TEST(SaveNotice, AGameOnAnInMemorySaveByChoiceSaysNothing) {
    Harness game;
    game.frames(2);
    EXPECT_FALSE(noticeShown(game));
}

}  // namespace
}  // namespace dw::test

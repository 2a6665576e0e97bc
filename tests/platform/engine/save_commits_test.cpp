// When the engine commits the stores' writes: at the end of every frame (where a save that
// groups frames may wait for the group's last), and at once on pause, focus changes, scene
// changes and quit, after the hooks that save have run.
#include "EngineHarness.h"

namespace dw::engine::test {
namespace {

class LoggedCommits final : public store::SaveFrame {
public:
    explicit LoggedCommits(Log& log) : log_(log) {}
    void commit() override { log_.add("Save.commit"); }
    void frameEnded() override { log_.add("Save.frameEnded"); }

private:
    Log& log_;
};

class SaveCommitsTest : public ::testing::Test {
protected:
    SaveCommitsTest() {
        log.only({"update", "pause", "blur", "quit", "disable", "awake", "commit", "frameEnded"});
        engine.registerScene("First", 0, [this](Scene& s) { s.createObject("A").addComponent<Recorder>(log, "A"); });
        engine.registerScene("Second", 1, [this](Scene& s) { s.createObject("B").addComponent<Recorder>(log, "B"); });
    }

    Log log;
    LoggedCommits commits{log};
    store::SaveFiles save = store::openMemorySave();
    Engine engine{EngineServices{save.guarded.get(), save.prefs.get(), nullptr, nullptr, nullptr, &commits}, 1};
};

TEST_F(SaveCommitsTest, EveryFrameEndsItsSaveFrameAndEveryApplicationEventOrSceneChangeCommits) {
    engine.openFirstScene(0);
    EXPECT_EQ(log.take(), (Lines{"A.awake", "Save.commit"}));
    engine.frame(0.02);
    EXPECT_EQ(log.take(), (Lines{"A.update", "Save.frameEnded"}));
    engine.pause(true);
    EXPECT_EQ(log.take(), (Lines{"A.pause", "Save.commit"}));
    engine.focus(false);
    EXPECT_EQ(log.take(), (Lines{"A.blur", "Save.commit"}));

    engine.loadScene("Second");
    engine.frame(0.02);
    EXPECT_EQ(log.take(), (Lines{"A.update", "A.disable", "Save.commit", "B.awake", "Save.commit"}))
        << "the outgoing scene's last writes go out before the new scene starts";

    engine.quit();
    EXPECT_EQ(log.take(), (Lines{"B.quit", "B.disable", "Save.commit"}));
}

}  // namespace
}  // namespace dw::engine::test

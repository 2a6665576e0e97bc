// What the game saves when the application quits is in the store while the quit is heard,
// before the last scene's teardown (whose own saves would otherwise hide a missing one).
#include <functional>

#include "board/GameController.h"
#include "board/Slot.h"
#include "platform/engine/Object.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

/// Hears the quit after every other component of the scene: its object is the scene's last.
class QuitListener : public engine::Component {
    DW_COMPONENT(QuitListener)
public:
    std::function<void()> heard;
    void onApplicationQuit() override {
        if (heard) heard();
    }
};

struct QuitCase {
    const char* name;
    std::function<void(Harness&)> play;
    const char* key;     ///< a store: selector
    const char* stored;  ///< what it reads when the quit is heard
};

class SavedAtQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(SavedAtQuit, BeforeTheSceneIsTornDown) {
    Harness h;
    GetParam().play(h);
    std::string whenHeard = "not heard";
    h.scene().createObject("Listener").addComponent<QuitListener>().heard = [&] { whenHeard = h.read(GetParam().key); };
    h.frames(1);
    h.game().quit();
    EXPECT_EQ(whenHeard, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Application, SavedAtQuit,
    ::testing::Values(QuitCase{"TheBalances", [](Harness& h) { h.run("set ResourcesController.gem 33"); }, "store:Gem", "33"},
                      QuitCase{"TheMissionCounters", [](Harness& h) { h.run("set MissionController.currentValue4 7"); },
                               "store:MissionProgressValue4", "7"},
                      QuitCase{"ADieInHand",
                               [](Harness& h) {
                                   h.run("call Slot[Cell4].CreateItem 3");
                                   engine::Vec3 at = h.component<GameController>().GetSlotById(4)->object().position();
                                   h.run("pointer down " + std::to_string(at.x) + " " + std::to_string(at.y));
                                   ASSERT_EQ(h.read("store:SaveItemSlot4"), "999999");  // in hand, its cell is stored empty
                               },
                               "store:SaveItemSlot4", "3"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dw::test

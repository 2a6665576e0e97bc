// Canvas pixels to world points and back, and the pointer and keys as a frame sees them.
#include "EngineHarness.h"
#include "platform/engine/Camera.h"

namespace dw::engine::test {
namespace {

// Checks how canvas pixels map to world points and when queued input becomes visible to
// components. CameraTest puts one camera into a scene and its cases convert points through it in
// both directions. InputTest lets a recorder's update hook read the engine's input and log what it
// sees, so a test queues events, runs frames and compares the lines. An event has to be queued
// before the frame that is meant to see it.
class CameraTest : public EngineTest, public ::testing::WithParamInterface<Vec2> {
protected:
    void SetUp() override {
        open([&](Scene& s) {
            Object& eye = s.createObject("Main Camera");
            eye.setPosition({1, -2, -10});
            camera = &eye.addComponent<Camera>();
            // The size is half the visible height, so 12 units share the 960 pixels of canvas
            // height.
            camera->orthographicSize = 6;  // 80 pixels a unit
        });
    }
    Camera* camera = nullptr;
};

TEST_F(CameraTest, TheCanvasCentreLooksAtTheCameraAndYGrowsUpwards) {
    EXPECT_EQ(scene().mainCamera(), camera);
    EXPECT_EQ(camera->pixelsPerUnit(), 80);
    EXPECT_EQ(camera->screenToWorld({270, 480}), (Vec3{1, -2, 0}));
    EXPECT_EQ(camera->screenToWorld({350, 400}), (Vec3{2, -1, 0}));
    EXPECT_EQ(camera->worldToScreen({1, -2, 0}), (Vec2{270, 480}));
    // The corner lies 270 / 80 = 3.375 units left of the camera and 480 / 80 = 6 above it, at
    // (-2.375, 4). These fractions are exact in binary, which is why plain equality holds.
    EXPECT_EQ(camera->screenToWorld({0, 0}), (Vec3{1 - 270.0f / 80, -2 + 6, 0}));
}

TEST_P(CameraTest, ScreenToWorldAndBackIsTheSamePoint) {
    Vec2 screen = GetParam();
    Vec2 back = camera->worldToScreen(camera->screenToWorld(screen));
    EXPECT_NEAR(back.x, screen.x, 1e-3f);
    EXPECT_NEAR(back.y, screen.y, 1e-3f);
}

// The last point lies outside the canvas: the conversion must not clamp to the edges.
INSTANTIATE_TEST_SUITE_P(CanvasPoints, CameraTest,
                         ::testing::Values(Vec2{0, 0}, Vec2{540, 960}, Vec2{270, 480}, Vec2{13.5f, 901.25f},
                                           Vec2{-40, 1200}));

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        open([&](Scene& s) {
            recorded(s, "Board").then("update", [this] {
                const Input& in = engine.input();
                std::string seen;
                if (in.pointerWentDown()) seen += " down";
                if (in.pointerWentUp()) seen += " up";
                if (in.pointerHeld()) seen += " held";
                if (in.keyWentDown(Key::Escape)) seen += " escape";
                if (in.keyWentDown(Key::Space)) seen += " space";
                Vec2 at = in.pointerScreen();
                log.add("Board.sees" + seen + " at " + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
            });
        });
        // Leaves only the lines the hook builds itself, then empties what opening the scene
        // logged.
        log.only({"sees"});
        log.take();
    }
};

TEST_F(InputTest, EventsQueuedBetweenFramesArriveTogetherInTheNextFrame) {
    Input& in = engine.input();
    in.queuePointer(PointerEvent::Down, {10, 20});
    EXPECT_FALSE(in.pointerWentDown()) << "nothing changes before the frame";
    frames(1);
    in.queuePointer(PointerEvent::Move, {30, 40});
    frames(1);
    frames(1);
    in.queuePointer(PointerEvent::Up, {50, 60});
    in.queueKey(Key::Escape);
    frames(1);
    // A press and release within one frame must show both edges yet not count as held, at the
    // position of the later event.
    in.queuePointer(PointerEvent::Down, {70, 80});
    in.queuePointer(PointerEvent::Up, {90, 100});
    in.queueKey(Key::Space);
    frames(1);
    // With nothing queued the edges are gone after one frame, but the pointer keeps its last
    // position.
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"Board.sees down held at 10,20", "Board.sees held at 30,40", "Board.sees held at 30,40",
                                 "Board.sees up escape at 50,60", "Board.sees down up space at 90,100",
                                 "Board.sees at 90,100"}));
}

}  // namespace
}  // namespace dw::engine::test

/*
 * Checks how a frame of player input becomes the state the game reads, first in the plain merge of
 * keys with on-screen controls, then through a headless engine. Tests queue pointer events, keys
 * and tilt for the next frame, call frame(), and read the engine's input or the controls' layout.
 * The controls show only once a frame has run with the drive canvas active, so tests that press a
 * pedal run a frame before asking where it is. The last group follows the pointer as the game's
 * mouse.
 */
#include <gtest/gtest.h>

#include "engine/input/keyboard_drive.hpp"
#include "input_fixture.hpp"

namespace furrow {
namespace {

using test::InputWorld;

TEST(KeyboardDrive, KeysAndControlsMergeWithTheLargerDeflectionWinning) {
    struct Row {
        const char* name;
        DriveKeys keys;
        DriveInput controls;
        DriveInput merged;
    };
    // Values are throttle, steer, brake and handbrake, and each axis is settled by itself. Size
    // decides, not sign: a key's -1 beats the wheel's 0.3. Opposite keys come to 0 first, so there
    // the wheel's 0.3 is the larger. At equal size the key wins, as with the back key's -1 against
    // the pedal's 1.
    const Row rows[] = {
        {"nothing", {}, {}, {}},
        {"keys only", {.right = true, .ahead = true}, {}, {1, 1, 0, false}},
        {"controls only", {}, {0.5f, -0.3f, 0, false}, {0.5f, -0.3f, 0, false}},
        {"full key beats part wheel", {.left = true}, {0, 0.3f, 0, false}, {0, -1, 0, false}},
        {"opposite keys cancel, wheel wins", {.left = true, .right = true}, {0, 0.3f, 0, false}, {0, 0.3f, 0, false}},
        {"back key against pedal", {.back = true}, {1, 0, 0, false}, {-1, 0, 0, false}},
        {"space brakes", {.ahead = true, .brake = true}, {}, {1, 0, 1, false}},
        {"handbrake passes", {}, {0, 0, 0.5f, true}, {0, 0, 0.5f, true}},
    };
    for (const Row& r : rows) {
        const DriveInput d = mergeDrive(driveFromKeys(r.keys), r.controls);
        EXPECT_FLOAT_EQ(d.throttle, r.merged.throttle) << r.name;
        EXPECT_FLOAT_EQ(d.steer, r.merged.steer) << r.name;
        EXPECT_FLOAT_EQ(d.brake, r.merged.brake) << r.name;
        EXPECT_EQ(d.handbrake, r.merged.handbrake) << r.name;
    }
}

struct Driving : ::testing::Test, InputWorld {
    // Gives the button's centre in screen pixels, y down, ready to pass to down(). Which buttons
    // exist depends on the steering mode, and one that is not there records a failure.
    Vec2 control(DriveControl k) const {
        for (const DriveControlView& b : input.drivingControlsLayout().buttons)
            if (b.control == k) return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
        ADD_FAILURE() << "no such control";
        return {};
    }
};

TEST_F(Driving, ControlsShowOnlyWhileTheDriveCanvasIsActive) {
    SceneObject drive = canvas(std::string(PlayerInput::kDriveCanvasName));
    t.startScene();
    frame();
    ASSERT_TRUE(input.drivingControlsLayout().visible);
    EXPECT_EQ(input.drivingControlsLayout().canvas, drive.id());
    // Kept from while the controls show, so that the same point can be pressed with them hidden
    // and again once they are back.
    const Vec2 pedal = control(DriveControl::Accelerate);

    drive.setActive(false);
    down(pedal, 1);
    frame();
    EXPECT_FALSE(input.drivingControlsLayout().visible);
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 0);

    drive.setActive(true);
    // The canvas comes back and the press counts within one frame, so visibility has to be settled
    // before pointers are handed out. The new id makes this a press of its own, as pointer 1 was
    // never lifted.
    down(pedal, 2);
    frame();
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 1);
}

TEST_F(Driving, TouchesAndKeysDriveTogether) {
    canvas(std::string(PlayerInput::kDriveCanvasName));
    t.startScene();
    frame();
    down(control(DriveControl::Accelerate), 1);
    // Keys must be set again for each frame, since the feed starts the next one empty. The finger
    // stays down until its up event.
    feed.next.keys.left = true;
    frame();
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 1);
    EXPECT_FLOAT_EQ(t.engine.input().drive.steer, -1);
    // The key held, the finger lifted.
    up(control(DriveControl::Accelerate), 1);
    feed.next.keys.left = true;
    frame();
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 0);
    EXPECT_FLOAT_EQ(t.engine.input().drive.steer, -1);
}

TEST_F(Driving, KeyboardDrivesWithNoControlsOnScreen) {
    t.startScene();
    // No drive canvas exists in this scene: the keys do not depend on one.
    feed.next.keys.ahead = true;
    feed.next.keys.right = true;
    frame();
    EXPECT_FALSE(input.drivingControlsLayout().visible);
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 1);
    EXPECT_FLOAT_EQ(t.engine.input().drive.steer, 1);
}

TEST_F(Driving, ControlsFollowTheSteeringModeInForce) {
    canvas(std::string(PlayerInput::kDriveCanvasName));
    t.startScene();
    t.engine.setSteeringInputMode(SteeringInputMode::SteeringWheel);
    frame();
    const DrivingControlsLayout wheel = input.drivingControlsLayout();
    EXPECT_TRUE(wheel.hasWheel);
    // Grab the wheel right of the hub and turn it a quarter turn clockwise.
    const Vec2 hub = wheel.wheelCentre;
    const float r = wheel.wheelRadius * 0.8f;
    down({hub.x + r, hub.y}, 4);
    move({hub.x, hub.y + r}, 4);
    frame();
    // Press and move are taken in order within the one frame. A quarter turn is 90 of the wheel's
    // 450 degrees, which gives 0.2.
    EXPECT_NEAR(t.engine.input().drive.steer, 0.2f, 1e-5f);
    up({hub.x, hub.y + r}, 4);
    frame();
    // Once let go, the wheel springs back over time, so after one frame the steering has only
    // begun to fall.
    EXPECT_LT(t.engine.input().drive.steer, 0.2f);

    t.engine.setSteeringInputMode(SteeringInputMode::GyroTilt);
    // A roll of 30 degrees is full lock in tilt mode.
    feed.next.tiltDegrees = 30;
    frame();
    EXPECT_FALSE(input.drivingControlsLayout().hasWheel);
    EXPECT_FLOAT_EQ(t.engine.input().drive.steer, 1);
}

TEST_F(Driving, PanelDrawnOverTheControlsTakesTheirPresses) {
    // A backdrop below the controls does not stop them; the pause panel over them does.
    SceneObject backdrop = canvas("Backdrop", -1);
    panel("Sky", backdrop);
    canvas(std::string(PlayerInput::kDriveCanvasName));
    // Hud shares sort order 0 with the drive canvas but is created after it, and its panel is what
    // takes the press below.
    SceneObject hud = canvas("Hud");
    SceneObject paused = panel("Paused", hud, false);
    t.startScene();
    frame();
    const Vec2 pedal = control(DriveControl::Accelerate);

    down(pedal, 1);
    frame();
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 1);
    // The first finger is lifted before the panel opens, so the throttle read at the end can come
    // only from the second press.
    up(pedal, 1);
    paused.setActive(true);
    frame();
    down(pedal, 2);
    frame();
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 0);
}

TEST_F(Driving, AButtonOverAPedalTakesThePressAndThePedalStaysUp) {
    canvas(std::string(PlayerInput::kDriveCanvasName));
    SceneObject hud = canvas("Hud");
    t.startScene();
    frame();
    const Vec2 pedal = control(DriveControl::Accelerate);
    // The pedal's point is in screen pixels with y down, while a button is placed with y up, hence
    // 720 - y. The canvas and the viewport are both 1280x720, so nothing needs scaling.
    button("Camera", hud, {pedal.x, 720 - pedal.y}, {40, 40});
    click(pedal);
    frame();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"press Camera"}));
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 0);
}

TEST_F(Driving, AdvertUpSwitchesTheControlsOff) {
    canvas(std::string(PlayerInput::kDriveCanvasName));
    t.startScene();
    frame();
    const Vec2 pedal = control(DriveControl::Accelerate);
    down(pedal, 1);
    frame();
    // The finger is still down and no up event follows, so switching the routing off has to let go
    // of the pedal itself, or the throttle would stay at 1.
    input.setPointerRouting(false);
    frame();
    EXPECT_FALSE(input.drivingControlsLayout().visible);
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 0);
}

struct PointerState : ::testing::Test, InputWorld {};

TEST_F(PointerState, FirstPointerDownIsTheMouseButtonTheGameSees) {
    t.startScene();
    down({100, 200}, 5);
    frame();
    EXPECT_TRUE(t.engine.input().mouseHeld[0]);
    EXPECT_EQ(t.engine.pointerPosition(), (Vec2{100, 200}));

    // A second finger neither moves the pointer nor presses again.
    down({900, 300}, 6);
    move({910, 310}, 6);
    move({120, 210}, 5);
    frame();
    EXPECT_EQ(t.engine.pointerPosition(), (Vec2{120, 210}));
    // Lifting the first finger releases the button although the second is still down: that one
    // does not take over as the mouse.
    up({120, 210}, 5);
    frame();
    EXPECT_FALSE(t.engine.input().mouseHeld[0]);
    up({910, 310}, 6);
    frame();

    // The mouse moving with no button held still moves the pointer.
    move({640, 360});
    frame();
    EXPECT_EQ(t.engine.pointerPosition(), (Vec2{640, 360}));
}

// A behaviour that looks at the mouse button during its per-frame call, as game code does.
class ButtonWatcher : public Behaviour {
public:
    std::string_view className() const override { return "ButtonWatcher"; }
    // Counts the frames in which a button reads as newly pressed, so a press seen in two frames
    // would show as 2.
    void update() override {
        if (app().mouseButtonDown(0)) ++leftDowns;
        if (app().mouseButtonDown(1)) ++rightDowns;
    }
    int leftDowns = 0;
    int rightDowns = 0;
};

TEST_F(PointerState, ButtonDownIsSeenInExactlyOneFrame) {
    ButtonWatcher& watcher = t.add<ButtonWatcher>(t.create("Watcher"));
    t.startScene();
    down({10, 10});
    // Index 0 here is the game's button 1, because button 0 comes from the pointer.
    feed.next.otherButtonsDown[0] = true;
    feed.next.otherButtonsHeld[0] = true;
    frame();
    // Held must be sent with each frame. The third frame leaves it out, so button 1 ends up
    // released, while button 0 stays held because its pointer never went up.
    feed.next.otherButtonsHeld[0] = true;
    frame();
    frame();
    EXPECT_EQ(watcher.leftDowns, 1);
    EXPECT_EQ(watcher.rightDowns, 1);
    EXPECT_TRUE(t.engine.input().mouseHeld[0]);
    EXPECT_FALSE(t.engine.input().mouseHeld[1]);
}

}  // namespace
}  // namespace furrow

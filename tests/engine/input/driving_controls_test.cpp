/*
 * Checks the on-screen driving controls by themselves, with no engine around them: presses, moves,
 * tilt readings and elapsed time go in, and a DriveInput, a wheel angle and a layout come out.
 * Tests ask the current layout where to press, so mode and screen size must be set first. The base
 * fixture uses touch buttons, and two derived ones pass another steering mode to its constructor.
 * The wheel's spring and the keyboard's turning of the drawn wheel go forward only as a test calls
 * advance with seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/driving_controls.hpp"

namespace furrow {
namespace {

// The default argument lets TEST_F construct this fixture directly, while derived fixtures pass
// their own mode. The 1280x720 screen has its middle at (640, 360), which the tests use to tell
// its halves apart.
struct Controls : ::testing::Test {
    explicit Controls(SteeringInputMode mode = SteeringInputMode::TouchButtons) {
        c.setMode(mode);
        c.setScreen({1280, 720});
        c.setVisible(true);
    }
    // Reads the layout on each call, so the point follows the mode and size in force. ADD_FAILURE
    // does not end the test, so a missing control still returns an empty point.
    Vec2 centreOf(DriveControl control) const {
        for (const DriveControlView& b : c.layout().buttons)
            if (b.control == control) return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
        ADD_FAILURE() << "no such control in this mode";
        return {};
    }
    DrivingControls c;
};

TEST_F(Controls, TouchButtonsSitInTheLowerCornersAndStayAtTheEdgesOfWiderScreens) {
    for (const DriveControlView& b : c.layout().buttons) {
        const bool steering = b.control == DriveControl::Left || b.control == DriveControl::Right;
        EXPECT_GT(b.min.y, 360) << static_cast<int>(b.control);
        // One comparison covers both sides: a steering button must end left of 640, and any other
        // must reach 640 or beyond.
        EXPECT_EQ(b.max.x < 640, steering) << static_cast<int>(b.control);
    }
    // A new size has to lay the buttons out again: the pedal must end up past x 2200 and y 780,
    // which no point of the old 1280x720 screen satisfies.
    c.setScreen({2400, 1080});
    EXPECT_GT(centreOf(DriveControl::Accelerate).x, 2400 - 200);
    EXPECT_GT(centreOf(DriveControl::Accelerate).y, 1080 - 300);
}

TEST_F(Controls, TouchButtonsGiveSteerAndThrottle) {
    using K = DriveControl;
    struct Row {
        std::vector<K> held;
        float steer;
        float throttle;
    };
    // Opposite controls cancel instead of the later one winning: Left and Right together give 0,
    // and so do Brake and Accelerate, while Right beside them still steers 1.
    const Row rows[] = {
        {{}, 0, 0},
        {{K::Left}, -1, 0},
        {{K::Right}, 1, 0},
        {{K::Left, K::Right}, 0, 0},
        {{K::Accelerate}, 0, 1},
        {{K::Brake}, 0, -1},
        {{K::Left, K::Accelerate}, -1, 1},
        {{K::Right, K::Brake, K::Accelerate}, 1, 0},
    };
    for (const Row& r : rows) {
        PointerId id = 0;
        // Each button gets a pointer id of its own, as separate fingers would have.
        for (K k : r.held) EXPECT_TRUE(c.press(id++, centreOf(k)));
        const DriveInput d = c.drive();
        EXPECT_FLOAT_EQ(d.steer, r.steer) << "row with " << r.held.size() << " held";
        EXPECT_FLOAT_EQ(d.throttle, r.throttle) << "row with " << r.held.size() << " held";
        // The Brake button acts as negative throttle, so the separate brake value stays 0 in every
        // row.
        EXPECT_FLOAT_EQ(d.brake, 0);
        // The rows share one set of controls and count ids from 0 again, so no pointer may stay
        // held into the next row.
        c.releaseAll();
    }
}

TEST_F(Controls, ThumbSlidingBetweenButtonsPressesTheOneUnderIt) {
    ASSERT_TRUE(c.press(3, centreOf(DriveControl::Left)));
    c.move(3, centreOf(DriveControl::Right));
    EXPECT_FLOAT_EQ(c.drive().steer, 1);
    // Over empty screen the pointer presses nothing but still belongs to the controls, so sliding
    // back onto Left works without a new press.
    c.move(3, {640, 100});
    EXPECT_FLOAT_EQ(c.drive().steer, 0);
    c.move(3, centreOf(DriveControl::Left));
    EXPECT_FLOAT_EQ(c.drive().steer, -1);
    c.release(3);
    EXPECT_FLOAT_EQ(c.drive().steer, 0);
}

TEST_F(Controls, PressesAwayFromTheControlsOrWhileHiddenAreNotTaken) {
    EXPECT_FALSE(c.press(1, {640, 100}));
    ASSERT_TRUE(c.press(2, centreOf(DriveControl::Accelerate)));
    c.setVisible(false);
    EXPECT_FLOAT_EQ(c.drive().throttle, 0);
    // The layout still lists its buttons while hidden, or centreOf would fail here; it is the
    // press that is refused.
    EXPECT_FALSE(c.press(4, centreOf(DriveControl::Brake)));
    c.setVisible(true);
    // The press let go while hidden does not come back.
    EXPECT_FLOAT_EQ(c.drive().throttle, 0);
}

TEST_F(Controls, EachModeShowsItsOwnSteeringControl) {
    const auto has = [&](DriveControl k) {
        for (const DriveControlView& b : c.layout().buttons)
            if (b.control == k) return true;
        return false;
    };
    EXPECT_TRUE(has(DriveControl::Left) && has(DriveControl::Accelerate) && !has(DriveControl::SetCentre));
    EXPECT_FALSE(c.layout().hasWheel);
    c.setMode(SteeringInputMode::GyroTilt);
    EXPECT_TRUE(has(DriveControl::SetCentre) && has(DriveControl::Brake) && !has(DriveControl::Left));
    c.setMode(SteeringInputMode::SteeringWheel);
    EXPECT_TRUE(c.layout().hasWheel);
    EXPECT_LT(c.layout().wheelCentre.x, 640);
    EXPECT_GT(c.layout().wheelCentre.y, 360);
    EXPECT_TRUE(has(DriveControl::Accelerate) && !has(DriveControl::Left) && !has(DriveControl::SetCentre));
}

struct Tilt : Controls {
    Tilt() : Controls(SteeringInputMode::GyroTilt) {}
};

TEST_F(Tilt, RollBeyondTheDeadZoneSteersInProportionUpToFullLock) {
    struct Row {
        float degrees;
        float steer;
    };
    // The rows fit a dead zone of 2 degrees and full lock at 30, scaled from the edge of the dead
    // zone: (16 - 2) / (30 - 2) = 0.5. Counting from that edge avoids a jump as the roll leaves
    // the dead zone, and rolls past 30 are held at 1.
    const Row rows[] = {{0, 0}, {1.5f, 0}, {-2, 0}, {16, 0.5f}, {-16, -0.5f}, {30, 1}, {50, 1}, {-90, -1}};
    for (const Row& r : rows) {
        c.setTilt(r.degrees);
        EXPECT_NEAR(c.drive().steer, r.steer, 1e-5f) << r.degrees << " degrees";
    }
    // With no reading the steering goes to 0 instead of keeping the last roll, which was at full
    // lock.
    c.setTilt(std::nullopt);
    EXPECT_FLOAT_EQ(c.drive().steer, 0);
}

TEST_F(Tilt, SetCentreMakesTheCurrentRollNeutral) {
    c.setTilt(10);
    EXPECT_GT(c.drive().steer, 0.2f);
    ASSERT_TRUE(c.press(1, centreOf(DriveControl::SetCentre)));
    c.release(1);
    EXPECT_FLOAT_EQ(c.tiltCentre(), 10);
    EXPECT_FLOAT_EQ(c.drive().steer, 0);
    // Roll now counts from 10: 26 - 10 = 16 and -6 - 10 = -16, each half steering once the dead
    // zone is taken off.
    c.setTilt(26);
    EXPECT_NEAR(c.drive().steer, 0.5f, 1e-5f);
    c.setTilt(-6);
    EXPECT_NEAR(c.drive().steer, -0.5f, 1e-5f);
}

TEST_F(Tilt, PedalsDriveWhileTiltSteers) {
    c.setTilt(-30);
    ASSERT_TRUE(c.press(0, centreOf(DriveControl::Accelerate)));
    const DriveInput d = c.drive();
    EXPECT_FLOAT_EQ(d.steer, -1);
    EXPECT_FLOAT_EQ(d.throttle, 1);
}

struct Wheel : Controls {
    Wheel() : Controls(SteeringInputMode::SteeringWheel) {}
    // A point on the wheel at `degrees`, clockwise on screen from the right of the hub.
    Vec2 rim(float degrees, float fraction = 0.8f) const {
        // At 0.8 of the radius a point is on the wheel and well away from the hub. Screen y grows
        // downwards, so adding the sine makes positive degrees clockwise.
        const DrivingControlsLayout l = c.layout();
        const float r = l.wheelRadius * fraction;
        return {l.wheelCentre.x + r * std::cos(degrees * kDegToRad),
                l.wheelCentre.y + r * std::sin(degrees * kDegToRad)};
    }
};

TEST_F(Wheel, TurningTheWheelSteersUpToOneAndAQuarterTurnsEachWay) {
    ASSERT_TRUE(c.press(7, rim(0)));
    struct Row {
        float to;  // pointer bearing after the move
        float wheel;
    };
    // In 30-degree moves: a quarter turn clockwise, on to the stop, past it, then back.
    std::vector<Row> rows;
    // Small moves are needed because a pointer shows only a bearing, not the turns behind it: one
    // jump to 450 would look the same as one to 90. The pointer goes on to 540, but from step 15
    // the wheel stays at 450.
    for (int step = 1; step <= 18; ++step) rows.push_back({30.0f * step, std::min(30.0f * step, 450.0f)});
    // Movement past the stop is not stored up: 30 degrees back from 540 takes the wheel to 420 at
    // once.
    rows.push_back({510, 420});
    rows.push_back({480, 390});
    for (const Row& r : rows) {
        c.move(7, rim(r.to));
        EXPECT_NEAR(c.wheelAngle(), r.wheel, 1e-3f) << "pointer at " << r.to;
        EXPECT_NEAR(c.drive().steer, r.wheel / 450.0f, 1e-5f) << "pointer at " << r.to;
    }
}

TEST_F(Wheel, TurnsAcrossTheSeamBehindTheHubWithoutAJump) {
    ASSERT_TRUE(c.press(1, rim(0)));
    c.move(1, rim(-170));
    EXPECT_NEAR(c.wheelAngle(), -170, 1e-3f);
    // Going from -170 to 170 could be 340 degrees one way or 20 the other. The shorter way counts,
    // so the wheel goes on to -190.
    c.move(1, rim(170));
    EXPECT_NEAR(c.wheelAngle(), -190, 1e-3f);
}

TEST_F(Wheel, PassingOverTheHubDoesNotSpinIt) {
    ASSERT_TRUE(c.press(1, rim(0)));
    c.move(1, rim(20));
    // This close to the hub a tiny movement swings the bearing widely, so it adds no turn. The
    // next move, to 200, only sets a new starting bearing, and the one to 230 then adds 30 to the
    // 20 already there.
    c.move(1, rim(0, 0.05f));
    c.move(1, rim(200));
    EXPECT_NEAR(c.wheelAngle(), 20, 1e-3f);
    c.move(1, rim(230));
    EXPECT_NEAR(c.wheelAngle(), 50, 1e-3f);
}

TEST_F(Wheel, OneFingerAtATimeTurnsItAndPedalsWorkBesideIt) {
    ASSERT_TRUE(c.press(1, rim(0)));
    EXPECT_FALSE(c.press(2, rim(90)));
    EXPECT_TRUE(c.press(3, centreOf(DriveControl::Brake)));
    c.move(1, rim(-45));
    const DriveInput d = c.drive();
    // 45 of the wheel's 450 degrees is a tenth of full steering.
    EXPECT_NEAR(d.steer, -0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(d.throttle, -1);
    EXPECT_FALSE(c.press(4, {640, 100}));
}

TEST_F(Wheel, SpringsBackToCentreOverFramesOnceLetGo) {
    ASSERT_TRUE(c.press(1, rim(0)));
    for (int step = 1; step <= 15; ++step) c.move(1, rim(30.0f * step));
    ASSERT_FLOAT_EQ(c.wheelAngle(), 450);
    // Held: it stays where the hand put it.
    c.advance(1.0);
    EXPECT_FLOAT_EQ(c.wheelAngle(), 450);

    c.release(1);
    float last = c.wheelAngle();
    int frames = 0;
    // At 1/60 second a frame the wheel gives back 15 degrees, so 450 takes 30 frames. The limit of
    // 1000 ends the loop if the wheel never reaches 0.
    while (c.wheelAngle() > 0.0f && frames < 1000) {
        c.advance(1.0 / 60.0);
        EXPECT_LT(c.wheelAngle(), last);
        EXPECT_GE(c.wheelAngle(), 0.0f);
        last = c.wheelAngle();
        ++frames;
    }
    // 900 degrees a second: half a second from full lock.
    EXPECT_EQ(frames, 30);
    EXPECT_FLOAT_EQ(c.drive().steer, 0);
}

TEST_F(Wheel, SpringsBackFromTheLeftWithoutOvershooting) {
    ASSERT_TRUE(c.press(1, rim(0)));
    c.move(1, rim(-100));
    c.release(1);
    // A tenth of a second is worth 90 degrees: -100 becomes -10, and the next step has to stop at
    // 0 instead of running on to 80.
    c.advance(0.1);
    EXPECT_NEAR(c.wheelAngle(), -10, 1e-3f);
    c.advance(0.1);
    EXPECT_FLOAT_EQ(c.wheelAngle(), 0);
}

TEST_F(Wheel, KeyboardSteeringTurnsTheDrawnWheelButSteersNothingThroughIt) {
    c.setKeySteer(-1);
    c.advance(0.125);
    EXPECT_NEAR(c.layout().wheelAngle, -225, 1e-3f) << "on its way, 1800 degrees a second";
    c.advance(0.125);
    EXPECT_NEAR(c.layout().wheelAngle, -450, 1e-3f);
    c.advance(1.0);
    EXPECT_NEAR(c.layout().wheelAngle, -450, 1e-3f) << "no further than full lock";
    EXPECT_FLOAT_EQ(c.drive().steer, 0) << "the keys steer by themselves";
    // A hand on the wheel shows where the hand put it.
    ASSERT_TRUE(c.press(1, rim(0)));
    c.move(1, rim(60));
    EXPECT_NEAR(c.layout().wheelAngle, 60, 1e-3f);
    c.release(1);
    // The key is let go before any time passes, so the wheel heads for 0 and not back to -450.
    // Even at the spring's 900 degrees a second, 0.25 seconds covers 225, more than the 60 needed.
    c.setKeySteer(0);
    c.advance(0.25);
    EXPECT_NEAR(c.layout().wheelAngle, 0, 1e-3f);
}

TEST_F(Wheel, ChangingModeLetsGoAndCentresTheWheel) {
    ASSERT_TRUE(c.press(1, rim(0)));
    c.move(1, rim(90));
    // Leaving the mode drops the finger without a release, and the 90 degrees must not be there on
    // coming back.
    c.setMode(SteeringInputMode::TouchButtons);
    EXPECT_FALSE(c.owns(1));
    c.setMode(SteeringInputMode::SteeringWheel);
    EXPECT_FLOAT_EQ(c.wheelAngle(), 0);
}

}  // namespace
}  // namespace furrow

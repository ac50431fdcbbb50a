/*
 * Checks the behaviours that move a vehicle's wheels: steering taken from a slider, spin at a set
 * rate, spin worked out from the distance covered, and a camera switched by ground contact.
 * Steering and spin act on the same wheel transform, so one test runs both and takes the two turns
 * apart again. The spin's on-off switch is static and outlives a test's world, so tests that use
 * the spin call resetClassWide first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/car_movenment.hpp"
#include "behaviours/check_wheel.hpp"
#include "behaviours/rolling_wheels.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Compares two rotations by what they do to the three axes, so q and -q count as equal.
void expectSameRotation(Quat a, Quat b) {
    expectNear(a * Vec3::right(), b * Vec3::right());
    expectNear(a * Vec3::up(), b * Vec3::up());
    expectNear(a * Vec3::forward(), b * Vec3::forward());
}

class CarMovenmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        WheelRotation::resetClassWide();
        SceneObject body = t.create("Tractor");
        slider = t.create("mainSlider");
        slider.components()->slider = SliderData{-40.0f, 40.0f, 0.0f, {}};
        left = t.create("WheelFL", body);
        right = t.create("WheelFR", body);
        colliderL = t.create("FL", body);
        colliderR = t.create("FR", body);
        colliderL.components()->wheelCollider = WheelColliderData{};
        colliderR.components()->wheelCollider = WheelColliderData{};
        auto& steer = t.add<CarMovenment>(body);
        steer.mainSlider = Slider(slider);
        steer.WheelFL = left;
        steer.WheelFR = right;
        steer.FL = WheelCollider(colliderL);
        steer.FR = WheelCollider(colliderR);
    }
    void setSteering(float degrees) { Slider(slider).setValue(degrees); }

    test::TestWorld t;
    SceneObject slider, left, right, colliderL, colliderR;
};

TEST_F(CarMovenmentTest, BothWheelCollidersTakeTheSliderValue) {
    t.startScene();
    setSteering(25.0f);
    t.frame();
    EXPECT_FLOAT_EQ(WheelCollider(colliderL).steerAngle(), 25.0f);
    EXPECT_FLOAT_EQ(WheelCollider(colliderR).steerAngle(), 25.0f);
}

TEST_F(CarMovenmentTest, VisualWheelsTurnAboutTheVerticalAndKeepTheirRestPose) {
    // The right wheel is mirrored, as wheels on the far side usually are; both carry some spin.
    const Quat restL = Quat::axisAngle(Vec3::right(), 30.0f);
    const Quat restR = Quat::axisAngle(Vec3::up(), 180.0f) * Quat::axisAngle(Vec3::right(), -70.0f);
    // The rest poses go in before the scene starts, because the expected results are the steering
    // turn applied on top of them.
    left.transform().setLocalRotation(restL);
    right.transform().setLocalRotation(restR);
    t.startScene();

    // The last angle is 0 and must bring back the rest pose, so each steer replaces the one before
    // and does not add to it: a sum would end at -15.
    for (float steer : {20.0f, -35.0f, 0.0f}) {
        setSteering(steer);
        t.frame();
        // The steering turn stands on the left, so it acts in the body's frame, after the rest
        // pose. On the right it would turn about the wheel's own up axis, which the rest spin of
        // 30 degrees has tilted.
        expectSameRotation(left.transform().localRotation(), Quat::axisAngle(Vec3::up(), steer) * restL);
        expectSameRotation(right.transform().localRotation(), Quat::axisAngle(Vec3::up(), steer) * restR);
    }
}

TEST_F(CarMovenmentTest, SpinningWheelStillShowsTheSteeringTurn) {
    t.add<WheelRotation>(left);
    t.startScene();
    setSteering(30.0f);
    t.seconds(1.0);
    setSteering(-10.0f);
    t.seconds(0.5);
    // The axle points along the steered sideways axis whatever the wheel's spin.
    expectNear(left.transform().localRotation() * Vec3::right(), Quat::axisAngle(Vec3::up(), -10.0f) * Vec3::right());
    // And the spin went on: 1.5 s at 100 degrees per second.
    const Vec3 forward = Quat::axisAngle(Vec3::up(), 10.0f) * (left.transform().localRotation() * Vec3::forward());
    EXPECT_NEAR(std::atan2(-forward.y, forward.z) * kRadToDeg, 150.0f, 0.5f);
}

struct GroundCase {
    bool leftGrounded;
    bool rightGrounded;
    float height;
    bool cameraBefore;
    bool cameraAfter;
};

class CheckWheelCases : public ::testing::TestWithParam<GroundCase> {};

TEST_P(CheckWheelCases, CameraFollowsTheWheelsAndHeight) {
    const GroundCase c = GetParam();
    test::TestWorld t;
    SceneObject body = t.create("Tractor");
    // The height sits on the body that carries the behaviour and is compared with `pos`, 2 here.
    body.transform().setPosition({0, c.height, 0});
    SceneObject wl = t.create("WheelLF", body);
    SceneObject wr = t.create("WheelRf", body);
    wl.components()->wheelCollider = WheelColliderData{};
    wr.components()->wheelCollider = WheelColliderData{};
    wl.components()->wheelCollider->grounded = c.leftGrounded;
    wr.components()->wheelCollider->grounded = c.rightGrounded;
    SceneObject camera = t.create("Camera", {}, c.cameraBefore);
    auto& cw = t.add<CheckWheel>(body);
    cw.WheelLF = WheelCollider(wl);
    cw.WheelRf = WheelCollider(wr);
    cw.Camera = camera;
    cw.pos = 2.0f;
    t.startScene();
    t.physicsStep();
    EXPECT_EQ(cw.isGroundedLF, c.leftGrounded);
    EXPECT_EQ(cw.isGroundedRF, c.rightGrounded);
    EXPECT_EQ(camera.activeSelf(), c.cameraAfter);
}

// Hiding needs both wheels down; showing needs both up and a height above the threshold. Whatever
// lies between leaves the camera as it was.
INSTANTIATE_TEST_SUITE_P(Cases, CheckWheelCases,
                         ::testing::Values(
                             // Both on the ground: hidden, whatever the height.
                             GroundCase{true, true, 5.0f, true, false},
                             // One wheel off the ground: unchanged either way, whatever the height.
                             GroundCase{true, false, 5.0f, true, true}, GroundCase{false, true, 5.0f, false, false},
                             // Both in the air exactly at the threshold: unchanged.
                             GroundCase{false, false, 2.0f, false, false},
                             // Both in the air just above it: shown.
                             GroundCase{false, false, 2.001f, false, true}));

TEST(WheelRotation, SpinsAboutItsOwnSidewaysAxisAtRotspeedPerSecond) {
    WheelRotation::resetClassWide();
    test::TestWorld t;
    SceneObject body = t.create("Body");
    // With the body turned, a spin about the world's x would not match one about the wheel's own,
    // so the two can be told apart.
    body.transform().setRotation(Quat::axisAngle(Vec3::up(), 90.0f));
    SceneObject wheel = t.create("Wheel", body);
    t.add<WheelRotation>(wheel);
    t.startScene();
    t.seconds(0.6);
    // 60 degrees about the wheel's local x; its world axle (the body's sideways axis) stays put.
    expectSameRotation(wheel.transform().localRotation(), Quat::axisAngle(Vec3::right(), 60.0f));
    expectNear(wheel.transform().right(), body.transform().right());
}

TEST(WheelRotation, AllButStopsWhileFrozenAndStopsWhenTheSwitchIsOff) {
    WheelRotation::resetClassWide();
    test::TestWorld t;
    SceneObject wheel = t.create("Wheel");
    t.add<WheelRotation>(wheel).rotspeed = 360.0f;
    t.startScene();
    t.engine.setTimeScale(0.0001f);
    t.seconds(1.0);
    const Vec3 frozen = wheel.transform().forward();
    // One second at this time scale is 0.0001 s of game time, so 360 degrees a second gives 0.036
    // degrees, which moves the tip of forward by about 0.0006.
    EXPECT_LT(length(frozen - Vec3::forward()), 1e-3f);

    // Game time runs at full rate again below, so the switch is what has to hold the wheel still.
    WheelRotation::Flag = false;
    t.engine.setTimeScale(1.0f);
    t.seconds(0.5);
    expectNear(wheel.transform().forward(), frozen);
    WheelRotation::resetClassWide();
    EXPECT_TRUE(WheelRotation::Flag);
}

// A vehicle heading along +x with a tyre of radius 0.5, and its front wheel's collider.
class RollingWheelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WheelRotation::resetClassWide();
        body = t.create("Vehicle");
        body.transform().setRotation(Quat::axisAngle(Vec3::up(), 90.0f));
        tyre = t.create("Tyre", body);
        front = t.create("FL", body);
        front.components()->wheelCollider = WheelColliderData{};
        slider = t.create("SteeringAngle", body);
        slider.components()->slider = SliderData{-90.0f, 90.0f, 0.0f, {}, false};
        auto& roll = t.add<RollingWheels>(body);
        roll.tyres = {tyre};
        roll.radii = {0.5f};
        roll.steering = Slider(slider);
        roll.steeredBy = WheelCollider(front);
        spin = &t.add<WheelRotation>(tyre);
        t.startScene();
        t.frame();
    }
    // Each call covers its distance within one frame of 1/60 s, so the speed is 60 times the
    // distance.
    void moveBy(Vec3 d) {
        body.transform().setPosition(body.transform().position() + d);
        t.frame();
    }

    test::TestWorld t;
    SceneObject body, tyre, front, slider;
    WheelRotation* spin = nullptr;
};

TEST_F(RollingWheelsTest, TyresTurnAtTheRateTheyRollForwardOrBack) {
    moveBy({0.05f, 0, 0});  // forward, 3 m/s at 60 frames a second
    // 3 m/s on a 0.5 m radius is 6 radians a second, about 344 degrees; the same sum gives about
    // -172 for the way back. The vehicle faces +x, so the last move, along z, is across it and
    // adds no roll.
    EXPECT_NEAR(spin->rotspeed, 3.0f / 0.5f * kRadToDeg, 0.5f);
    moveBy({-0.025f, 0, 0});
    EXPECT_NEAR(spin->rotspeed, -1.5f / 0.5f * kRadToDeg, 0.5f);
    moveBy({0, 0, 0.05f});  // sideways: no roll
    EXPECT_NEAR(spin->rotspeed, 0.0f, 1e-3f);
}

TEST_F(RollingWheelsTest, AJumpToAStartIsNoFasterThanAnythingDrives) {
    // 500 m in a frame would be 30000 m/s. The speed is held to 30 m/s, so the tyre turns at 60
    // radians a second, about 3438 degrees.
    moveBy({500.0f, 0, 0});
    EXPECT_NEAR(spin->rotspeed, 30.0f / 0.5f * kRadToDeg, 1e-2f);
}

TEST_F(RollingWheelsTest, TheSteeringSliderFollowsTheFrontWheel) {
    // Here the collider holds the angle and the slider follows, the reverse of the slider steering
    // tested earlier.
    WheelCollider(front).setSteerAngle(-22.0f);
    t.frame();
    EXPECT_FLOAT_EQ(Slider(slider).value(), -22.0f);
}

}  // namespace
}  // namespace furrow

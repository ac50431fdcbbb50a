/*
 * Drives rigged vehicles in a small physics world and checks speed, steering, braking, stability,
 * triggers and towing. Drive builds the ground, the chassis, its wheels and its controller; a test
 * then calls begin() once and feeds input through hold(), which writes `controls` and advances the
 * world one physics step at a time. The controllers read that shared input as they run, so in
 * TowRig tractor and car answer to the same one. Extra objects and settings are put in place
 * between construction and begin().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/vehicle/vehicle_behaviour.hpp"
#include "engine/vehicle/vehicle_rig.hpp"
#include "physics_fixture.hpp"

namespace furrow {
namespace {

using test::boxCollider;
using test::ContactLog;

// A tractor on open ground (or on a tilted plane), driven step by step from `controls`.
struct Drive : test::PhysicsWorld {
    // The ground box is 1 thick and centred at y -0.5, so flat ground has its top at 0. A tilt
    // turns the box about its own centre but the chassis position about the origin; at 10 degrees
    // that leaves the chassis 1.59 above the surface instead of 1.6.
    explicit Drive(VehicleDesign s = VehicleDesign::tractor(), Quat groundTilt = {}) : design(s) {
        SceneObject g = object("Ground", {0, -0.5f, 0}, {boxCollider({600, 1, 600})});
        g.transform().setRotation(groundTilt);
        chassis = t.create("Tractor1");
        chassis.transform().setPosition(groundTilt * Vec3{0, 1.6f, 0});
        chassis.transform().setRotation(groundTilt);
        rig = rigVehicle(t.world(), chassis, design);
        controller = &t.add<TractorController>(chassis, physics, design, controls, rig.wheels);
    }
    void begin() {
        t.startScene();
        t.frame();  // first frame: the controller starts handing over input
    }
    // Samples lowestUp after each step, so a brief lean in the middle of a run is kept too. The
    // value is not reset between calls.
    void hold(DriveInput in, int n) {
        controls = in;
        for (int i = 0; i < n; ++i) {
            step();
            lowestUp = std::min(lowestUp, chassis.transform().up().y);
        }
    }
    [[nodiscard]] float speed() { return controller->vehicle().forwardSpeed(); }
    [[nodiscard]] Vec3 position() const { return chassis.transform().position(); }
    [[nodiscard]] const WheelColliderData& wheel(int i) const { return *rig.wheels[i].components()->wheelCollider; }

    VehicleDesign design;
    DriveInput controls;
    SceneObject chassis;
    VehicleRig rig;
    TractorController* controller = nullptr;
    // Lowest world y of the chassis's up axis: 1 upright, 0 on its side, negative upside down. A
    // bound of 0.95 allows a lean of about 18 degrees. On tilted ground the tilt itself counts: 10
    // degrees alone gives 0.985.
    float lowestUp = 1.0f;
};

constexpr DriveInput kFullAhead{1, 0, 0, false};
constexpr DriveInput kFullBrake{0, 0, 1, false};
constexpr DriveInput kCoast{};

class BothTractors : public ::testing::TestWithParam<VehicleDesign> {};

TEST_P(BothTractors, ReachTopSpeedAheadAndStopWhenBraked) {
    Drive d(GetParam());
    d.begin();
    d.hold(kFullAhead, 500);
    EXPECT_NEAR(d.speed(), d.design.topSpeed, 0.05f * d.design.topSpeed);
    EXPECT_GT(d.position().z, 50.0f);  // ahead is +z
    EXPECT_NEAR(d.position().x, 0.0f, 0.1f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(d.wheel(i).grounded) << "wheel " << i;
    d.hold(kFullBrake, 100);
    EXPECT_NEAR(d.speed(), 0.0f, 0.02f);
    // A speed within 0.02 could still be a creep: over the next 100 steps, two seconds, it would
    // add up to 0.04. The position check allows only 0.01.
    const Vec3 stopped = d.position();
    d.hold(kFullBrake, 100);
    EXPECT_LT(distance(d.position(), stopped), 0.01f);
    EXPECT_GT(d.lowestUp, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Garage, BothTractors,
                         ::testing::Values(VehicleDesign::tractor(), VehicleDesign::heavyTractor()));

TEST(Tractors, SecondIsHeavierAndStronger) {
    const VehicleDesign a = VehicleDesign::tractor();
    const VehicleDesign b = VehicleDesign::heavyTractor();
    EXPECT_GT(b.mass, a.mass);
    // Torque times drive ratio over wheel radius is the pulling force at the ground. A larger rear
    // wheel lowers it, so comparing torque alone would not do.
    EXPECT_GT(b.engineTorque * b.driveRatio / b.rearRadius, a.engineTorque * a.driveRatio / a.rearRadius);
    // Large rear wheels, small steering front wheels.
    EXPECT_GT(a.rearRadius, 1.5f * a.frontRadius);
    EXPECT_GT(b.rearRadius, 1.5f * b.frontRadius);
}

TEST(Steering, PositiveSteerTurnsRightAndOnlyTheFrontWheels) {
    Drive d;
    d.begin();
    d.hold({0.5f, 1, 0, false}, 100);
    EXPECT_GT(d.position().x, 0.5f);
    EXPECT_GT(dot(d.chassis.transform().forward(), Vec3::right()), 0.3f);
    EXPECT_GT(d.wheel(0).steerAngle, 0.0f);
    EXPECT_EQ(d.wheel(0).steerAngle, d.wheel(1).steerAngle);
    EXPECT_EQ(d.wheel(2).steerAngle, 0.0f);
    EXPECT_EQ(d.wheel(3).steerAngle, 0.0f);
}

TEST(Steering, LockNarrowsWithSpeed) {
    Drive d;
    d.begin();
    d.hold({0, -1, 0, false}, 50);
    EXPECT_NEAR(d.controller->vehicle().steerAngle(), -d.design.steerLow, 0.1f);
    d.hold(kFullAhead, 400);
    d.hold({1, -1, 0, false}, 50);
    EXPECT_LT(std::fabs(d.controller->vehicle().steerAngle()), 0.6f * d.design.steerLow);
}

TEST(Reverse, ThrottleBackBrakesFirstThenReversesUpToItsLimit) {
    Drive d;
    d.begin();
    d.hold(kFullAhead, 150);
    const float ahead = d.speed();
    d.hold({-1, 0, 0, false}, 10);
    EXPECT_GT(d.speed(), 0.0f);
    EXPECT_LT(d.speed(), ahead - 1.0f);
    d.hold({-1, 0, 0, false}, 400);
    EXPECT_NEAR(d.speed(), -d.design.reverseSpeed, 0.1f);
}

TEST(Coasting, RollsToAStopOnFlatGround) {
    Drive d;
    d.begin();
    d.hold(kFullAhead, 150);
    d.hold(kCoast, 1000);
    EXPECT_NEAR(d.speed(), 0.0f, 0.05f);
}

TEST(Slopes, ClimbsAGentleSlopeAndHoldsOnItWhenBraked) {
    Drive d(VehicleDesign::tractor(), Quat::axisAngle(Vec3::right(), -10));
    d.begin();
    d.hold(kFullAhead, 300);
    // It starts at y 1.58, so a height of 5 means about 20 along the 10 degree slope: 3.42 / sin
    // 10.
    EXPECT_GT(d.position().y, 5.0f);
    EXPECT_GT(d.speed(), 0.5f * d.design.topSpeed);
    d.hold(kFullBrake, 100);
    const Vec3 stopped = d.position();
    d.hold(kFullBrake, 500);
    EXPECT_LT(distance(d.position(), stopped), 0.02f);
    // Let go and it rolls back down.
    d.hold(kCoast, 100);
    EXPECT_LT(d.position().y, stopped.y - 0.1f);
}

TEST(Stability, FullLockAtTopSpeedDoesNotTipItOver) {
    Drive d;
    d.begin();
    d.hold(kFullAhead, 400);
    for (int i = 0; i < 5; ++i) {
        d.hold({1, 1, 0, false}, 100);
        d.hold({1, -1, 0, false}, 100);
    }
    EXPECT_GT(d.lowestUp, 0.95f);
}

TEST(Stability, RidingOneSideUpALongPlankAtSpeedRollsItOver) {
    Drive d;
    // The plank covers x -1.8 to -0.6, in the path of the left wheels only. It is tilted about its
    // middle at ground level, so the near end is sunk and the far end stands about 1.3 up: a ramp
    // for one side.
    SceneObject plank = d.object("Plank", {-1.2f, 0, 30}, {boxCollider({1.2f, 0.2f, 6})});
    plank.transform().setRotation(Quat::axisAngle(Vec3::right(), -25));
    d.begin();
    d.hold(kFullAhead, 500);
    EXPECT_LT(d.lowestUp, 0.3f);
}

TEST(Frozen, KinematicChassisIgnoresInputAndDrivesAgainWhenReleased) {
    Drive d;
    d.begin();
    d.hold(kFullAhead, 100);
    RigidBody(d.chassis).setKinematic(true);
    RigidBody(d.chassis).freezeAll();
    d.hold(kFullAhead, 5);
    const Vec3 held = d.position();
    d.hold(kFullAhead, 100);
    EXPECT_EQ(d.position(), held);
    RigidBody(d.chassis).setKinematic(false);
    d.chassis.components()->rigidBody->frozen = 0;
    d.hold(kFullAhead, 100);
    const Vec3 p = d.position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(p.z, held.z + 5.0f);
    EXPECT_GT(d.speed(), 2.0f);
}

TEST(Zones, WheelsDriveThroughTriggerVolumesAndTheZoneSeesTheTractor) {
    Drive d;
    SceneObject zone = d.object("CheckPoint", {0, 1.5f, 30}, {boxCollider({8, 3, 6}, true)});
    auto& log = d.t.add<ContactLog>(zone);
    d.begin();
    d.hold(kFullAhead, 100);
    // Through the zone and out: the wheels keep to the ground all the way.
    bool alwaysGrounded = true;
    // The height band starts after 100 steps, which leaves the settling onto the wheels out of it.
    // A wheel that took the trigger box for ground would lift the chassis by far more than 0.01.
    float low = d.position().y;
    float high = low;
    for (int i = 0; i < 300; ++i) {
        d.hold(kFullAhead, 1);
        for (int w = 0; w < 4; ++w) alwaysGrounded = alwaysGrounded && d.wheel(w).grounded;
        low = std::min(low, d.position().y);
        high = std::max(high, d.position().y);
    }
    EXPECT_GT(d.position().z, 40.0f);
    EXPECT_TRUE(alwaysGrounded);
    EXPECT_LT(high - low, 0.01f);
    EXPECT_EQ(log.count("enter Tractor1"), 1);
    EXPECT_GT(log.count("stay Tractor1"), 10);
}

TEST(EngineTorque, RaisingItOnTheObjectRaisesTheAcceleration) {
    auto speedAfterOneSecond = [](float torque) {
        Drive d;
        // Set on the component after the constructor has rigged the chassis and before begin().
        // 6000 is 2.4 times 2500, and the speed need only be 1.5 times as high.
        d.chassis.components()->vehicleController->engineTorque = torque;
        d.begin();
        d.hold(kFullAhead, 50);
        return d.speed();
    };
    EXPECT_GT(speedAfterOneSecond(6000), 1.5f * speedAfterOneSecond(2500));
}

TEST(Determinism, SameInputsGiveTheSameTraceBitForBit) {
    auto trace = [] {
        Drive d;
        d.begin();
        std::vector<float> out;
        for (int i = 0; i < 600; ++i) {
            const float phase = static_cast<float>(i % 120) / 120.0f;
            // Full right for 60 steps, then 0.7 left for 60, over and over. From step 501 the
            // brake is on as well while the throttle stays open.
            d.hold({1, phase < 0.5f ? 1.0f : -0.7f, i > 500 ? 1.0f : 0.0f, false}, 1);
            const Vec3 p = d.position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Compares 1800 floats from two separate worlds exactly; a NaN would fail too, as it never
    // equals itself.
    EXPECT_EQ(trace(), trace());
}

struct TowRig : Drive {
    TowRig() {
        car = t.create("JoinCars[0]");
        // Placed so that hook and hitch meet along z: -2.2 - 2.5 = -4.7. Their heights still
        // differ by 0.4 (1.6 against 1.2), so the towing test coasts for 50 steps before it
        // measures the gap.
        car.transform().setPosition({0, 1.2f, kHitch.z - kHook.z});
        const VehicleDesign carSpec = VehicleDesign::car();
        const VehicleRig carRig = rigVehicle(t.world(), car, carSpec);
        // The car's switch starts off, so that under tow the shared input drives the tractor
        // alone.
        car.components()->driveController = DriveControllerData{false};
        carController = &t.add<CarController>(car, physics, carSpec, controls, carRig.wheels);
        joint = physics.addJoint({chassis, car, kHitch, kHook});
    }
    [[nodiscard]] float gap() const {
        const Transform a = chassis.transform();
        const Transform b = car.transform();
        return distance(a.position() + a.rotation() * kHitch, b.position() + b.rotation() * kHook);
    }
    static constexpr Vec3 kHitch{0, 0, -2.2f};
    static constexpr Vec3 kHook{0, 0, 2.5f};
    SceneObject car;
    CarController* carController = nullptr;
    JointId joint = 0;
};

TEST(Towing, TractorPullsTheCarRoundABendAtTheBarsLength) {
    TowRig r;
    r.begin();
    r.hold(kCoast, 50);  // both settle on their wheels
    float worst = 0.0f;
    for (int i = 0; i < 600; ++i) {
        r.hold({1, i > 300 && i < 400 ? 0.6f : 0.0f, 0, false}, 1);
        worst = std::max(worst, r.gap());
    }
    EXPECT_TRUE(r.physics.jointConnected(r.joint));
    EXPECT_LT(worst, 0.1f);
    EXPECT_GT(r.car.transform().position().z, 20.0f);
    EXPECT_GT(r.speed(), 0.6f * r.design.topSpeed);
    EXPECT_GT(r.car.transform().up().y, 0.95f);
}

TEST(CarController, DrivesOnlyWhileItsSwitchIsOn) {
    TowRig r;
    r.physics.removeJoint(r.joint);
    // With the joint gone and the tractor inactive, only the car is left to answer the input.
    r.chassis.setActive(false);
    r.begin();
    r.hold(kFullAhead, 100);
    EXPECT_NEAR(r.carController->vehicle().forwardSpeed(), 0.0f, 0.05f);
    DriveController(r.car).setEnabled(true);
    r.hold(kFullAhead, 100);
    EXPECT_GT(r.carController->vehicle().forwardSpeed(), 3.0f);
}

}  // namespace
}  // namespace furrow

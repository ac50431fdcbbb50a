// The tractors' tyres in the gameplay scene: they roll and steer through the wheel behaviours.
#include <gtest/gtest.h>

#include <cmath>

#include "../app/headless_game.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "engine/vehicle/vehicle_spec.hpp"
#include "scene_lookup.hpp"

namespace furrow {
namespace {

using test::childNamed;
using test::named;
using test::wrapped;

// How far an unsteered wheel has turned about its axle, in degrees.
float spinOf(SceneObject tyre) {
    const Vec3 f = tyre.transform().localRotation() * Vec3::forward();
    return std::atan2(-f.y, f.z) * kRadToDeg;
}

class TractorTyres : public test::HeadlessGame {
protected:
    void intoMission() {
        run("ad-fill interstitial off\nwait 2.6\npress ActiveLevelFromMain\nframes 1\npress setlevel 0\n"
            "until scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\n");
    }
};

TEST_F(TractorTyres, FrontTyresShowTheSteeringAngleOfTheirWheels) {
    intoMission();
    const SceneObject car = named(engine(), "Car[0]");
    ASSERT_TRUE(car);
    for (const float steer : {1.0f, -1.0f}) {
        run(steer > 0 ? "drive 0.3 1\nwait 0.5\n" : "drive 0.3 -1\nwait 0.5\n");
        for (const char* wheel : {"FL", "FR"}) {
            const SceneObject collider = childNamed(car, wheel);
            const float angle = WheelCollider(collider).steerAngle();
            EXPECT_GT(angle * steer, 10.0f) << wheel << ": the wheel is steered";
            // The tyre's axle lies along the steered sideways axis.
            const Vec3 axle = childNamed(collider, "Tyre").transform().localRotation() * Vec3::right();
            const Vec3 want = Quat::axisAngle(Vec3::up(), angle) * Vec3::right();
            EXPECT_NEAR(axle.x, want.x, 0.02f) << wheel;
            EXPECT_NEAR(axle.z, want.z, 0.02f) << wheel;
        }
    }
    // The rear tyres are not steered.
    const Vec3 rearAxle = childNamed(childNamed(car, "RL"), "Tyre").transform().localRotation() * Vec3::right();
    EXPECT_NEAR(rearAxle.x, 1.0f, 1e-4f);
}

TEST_F(TractorTyres, EveryTyreTurnsAsFarAsItRolls) {
    intoMission();
    run("drive 1 0\nwait 2\n");
    const SceneObject car = named(engine(), "Car[0]");
    const VehicleDesign design = VehicleDesign::tractor();
    struct Wheel {
        const char* name;
        float radius;
    };
    const Wheel wheels[] = {
        {"FL", design.frontRadius}, {"FR", design.frontRadius}, {"RL", design.rearRadius}, {"RR", design.rearRadius}};
    float before[4];
    for (int i = 0; i < 4; ++i) before[i] = spinOf(childNamed(childNamed(car, wheels[i].name), "Tyre"));
    const Vec3 from = car.transform().position();
    run("frames 6\n");
    const float rolled = dot(car.transform().position() - from, car.transform().forward());
    ASSERT_GT(rolled, 0.3f) << "the tractor should be under way";
    for (int i = 0; i < 4; ++i) {
        const SceneObject tyre = childNamed(childNamed(car, wheels[i].name), "Tyre");
        ASSERT_NE(tyre.behaviour<WheelRotation>(), nullptr) << wheels[i].name;
        const float turned = wrapped(spinOf(tyre) - before[i]);
        // A frame behind the body at most: the turn follows the distance of the frame before.
        EXPECT_NEAR(turned, rolled / wheels[i].radius * kRadToDeg, 0.25f * rolled / wheels[i].radius * kRadToDeg)
            << wheels[i].name;
    }
}

}  // namespace
}  // namespace furrow

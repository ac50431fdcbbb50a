/*
 * Checks how strongly a mud patch holds: the drag it writes into a vehicle's controller data, and
 * what that drag does to a tractor under full throttle. The first tests call onTriggerStay by
 * hand, with no physics running. The last builds ground, patch and rigged tractor in a physics
 * world and samples the speed before, in and beyond the mud.
 */
#include <gtest/gtest.h>

#include "behaviours/mud.hpp"
#include "engine/vehicle/vehicle_behaviour.hpp"
#include "engine/vehicle/vehicle_rig.hpp"
#include "physics_fixture.hpp"

namespace furrow {
namespace {

using test::boxCollider;

// What a patch 10 m square, 3 m deepening, asks of a vehicle standing at `local` in it.
float dragAt(Vec3 local, float drag = 0.8f) {
    test::TestWorld t;
    SceneObject patch = t.create("Mud");
    patch.transform().setPosition({100, 0, 50});
    patch.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    auto& mud = t.add<Mud>(patch);
    mud.drag = drag;
    mud.size = {10, 10};
    SceneObject vehicle = t.create("Tractor1");
    vehicle.components()->vehicleController = VehicleControllerData{};
    // The patch lies away from the origin and turned by 90 degrees, so the local point is rotated
    // first and then shifted.
    vehicle.transform().setPosition(patch.transform().position() + patch.transform().rotation() * local);
    t.startScene();
    mud.onTriggerStay(Collider{vehicle});
    return vehicle.components()->vehicleController->groundDrag;
}

TEST(Mud, DeepensFromTheRimToItsDragInItsOwnFrame) {
    EXPECT_FLOAT_EQ(dragAt({0, 0, 0}), 0.8f);
    // The rim is 5 m from the centre, so this point is halfway through the 3 m deepening and gets
    // half of 0.8. The next is a quarter of the way and gets 0.2.
    EXPECT_FLOAT_EQ(dragAt({0, 0, 3.5f}), 0.4f);    // 1.5 m in along its depth
    EXPECT_FLOAT_EQ(dragAt({-4.25f, 0, 0}), 0.2f);  // 0.75 m in along its width
    EXPECT_FLOAT_EQ(dragAt({5, 0, 0}), 0.0f);       // at the rim
}

TEST(Mud, HoldsOnlyVehiclesAndTheStrongerOfTwoPatches) {
    test::TestWorld t;
    auto& soft = t.add<Mud>(t.create("Soft"));
    soft.drag = 0.3f;
    auto& deep = t.add<Mud>(t.create("Deep"));
    deep.drag = 0.9f;
    SceneObject bale = t.create("Bale");
    SceneObject vehicle = t.create("Tractor1");
    vehicle.components()->vehicleController = VehicleControllerData{};
    t.startScene();
    soft.onTriggerStay(Collider{bale});
    EXPECT_FALSE(bale.components()->vehicleController);
    deep.onTriggerStay(Collider{vehicle});
    // The weaker patch comes second and must not lower the 0.9 already set.
    soft.onTriggerStay(Collider{vehicle});
    EXPECT_FLOAT_EQ(vehicle.components()->vehicleController->groundDrag, 0.9f);
}

// A tractor at full throttle across a 40 m patch: it sinks to a crawl inside and is back to
// full speed soon after it leaves.
TEST(Mud, SlowsATractorDrivingThroughAndLetsGoBeyondIt) {
    test::PhysicsWorld w;
    w.object("Ground", {0, -0.5f, 0}, {boxCollider({600, 1, 600})});
    SceneObject patch = w.object("Mud", {0, 1, 100}, {boxCollider({20, 3, 40}, true)});
    auto& mud = w.t.add<Mud>(patch);
    mud.drag = 1.0f;
    mud.size = {20, 40};
    SceneObject chassis = w.t.create("Tractor1");
    chassis.transform().setPosition({0, 1.6f, 0});
    const VehicleDesign design = VehicleDesign::tractor();
    const VehicleRig rig = rigVehicle(w.t.world(), chassis, design);
    DriveInput controls{1, 0, 0, false};
    auto& tractor = w.t.add<TractorController>(chassis, w.physics, design, controls, rig.wheels);
    w.t.startScene();
    w.t.frame();
    auto driveTo = [&](float z) {
        // The step limit ends the loop if the tractor sticks, so the test cannot hang.
        for (int i = 0; i < 3000 && chassis.transform().position().z < z; ++i) w.step();
        return tractor.vehicle().forwardSpeed();
    };
    // The mud runs from z 80 to 120: 75 is just short of it, 115 is 35 m in, and 175 leaves 55 m
    // to pick up speed again.
    const float before = driveTo(75);
    const float inside = driveTo(115);
    const float after = driveTo(175);
    EXPECT_GT(before, 0.95f * design.topSpeed);
    EXPECT_LT(inside, 0.6f * design.topSpeed);
    EXPECT_GT(inside, 2.0f);
    EXPECT_GT(after, 0.95f * design.topSpeed);
    EXPECT_FLOAT_EQ(chassis.components()->vehicleController->groundDrag, 0.0f);
}

}  // namespace
}  // namespace furrow

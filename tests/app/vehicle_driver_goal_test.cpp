/*
 * Checks that a VehicleDriver which has been asked for its goal many times gives the same heading
 * as one created on the spot. The fixture builds a physics scene with a tractor, gates and parking
 * zones; the test then works through a table of scene edits. The edits are cumulative, so each
 * row's expected goal holds only in the given order. After each edit the long-lived driver is
 * compared with a new one, and its distance with the object the row names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "app/vehicle_driver.hpp"
#include "engine/vehicle/vehicle_behaviour.hpp"
#include "engine/vehicle/vehicle_rig.hpp"
#include "physics_fixture.hpp"

namespace furrow {
namespace {

using test::boxCollider;

// A tractor at the origin, a chain of three gates ahead (the first lit) and two parking zones.
struct Course : ::testing::Test, test::PhysicsWorld {
    Course() : driver(t.engine) {
        ground();
        chassis = t.create("Tractor1");
        chassis.transform().setPosition({0, 1.6f, 0});
        const VehicleDesign design = VehicleDesign::tractor();
        rig = rigVehicle(t.world(), chassis, design);
        t.add<TractorController>(chassis, physics, design, controls, rig.wheels);
        chain = t.create("CheckPoints");
        // Gates land at (0, 0, 20), (5, 0, 40) and (10, 0, 60).
        for (int k = 0; k < 3; ++k)
            gates.push_back(zone("CheckPoint" + std::to_string(k + 1), "CheckPoints", {5.0f * k, 0, 20.0f * (k + 1)},
                                 chain, k == 0));
        near = zone("ParkNear", "Bus_Park", {30, 0, 0});
        far = zone("ParkFar", "Bus_Park", {-60, 0, 0});
        t.startScene();
        t.frame();
    }
    SceneObject zone(std::string name, std::string tag, Vec3 at, SceneObject parent = {}, bool active = true) {
        SceneObject o = t.create(std::move(name), std::move(tag), parent, active);
        o.transform().setPosition(at);
        o.components()->colliders.push_back(boxCollider({6, 4, 8}, true));
        return o;
    }

    DriveInput controls;
    // Can be built from t.engine in the initialiser list because the base class that provides t is
    // constructed before any member.
    VehicleDriver driver;
    SceneObject chassis, chain, near, far;
    VehicleRig rig;
    std::vector<SceneObject> gates;
};

// The driver keeps what it found in the scene from frame to frame; after every kind of change it
// must head where a driver that has never looked before heads.
TEST_F(Course, TheRememberedGoalFollowsEveryChangeOfTheScene) {
    // Filled by one step and used by later ones, so it lives outside the table whose lambdas
    // capture it by reference.
    SceneObject late;
    struct Step {
        const char* what;
        std::function<void()> apply;
        std::function<SceneObject()> expected;
        bool stopThere;
    };
    // A lit gate in the chain beats a nearer zone: the second gate, about 40.3 away, wins over the
    // zone at 30. Out of the chain and tagged as a zone, it competes by distance alone, losing to
    // 30 and beating 60.
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, [&] { return gates[0]; }, false},
        {"the next gate lit before the lit one goes", [&] { gates[1].setActive(true); }, [&] { return gates[0]; },
         false},
        {"the lit gate switched off", [&] { gates[0].setActive(false); }, [&] { return gates[1]; }, false},
        {"the lit gate tagged a parking zone", [&] { t.world().setTag(gates[1], "Bus_Park"); },
         [&] { return gates[1]; }, true},
        {"the chain switched off", [&] { chain.setActive(false); }, [&] { return near; }, true},
        {"the chain back on", [&] { chain.setActive(true); }, [&] { return gates[1]; }, true},
        {"the lit gate taken out of the chain", [&] { gates[1].transform().setParent({}); }, [&] { return near; },
         true},
        {"the nearer zone switched off", [&] { near.setActive(false); }, [&] { return gates[1]; }, true},
        {"the gate that became a zone switched off", [&] { gates[1].setActive(false); }, [&] { return far; }, true},
        {"a gate added to the chain",
         [&] {
             late = zone("CheckPoint4", "CheckPoints", {0, 0, 40}, chain);
         },
         [&] { return late; }, false},
        {"that gate destroyed",
         [&] {
             late.destroy();
             t.frame();
         },
         [&] { return far; }, true},
    };
    for (const Step& step : steps) {
        step.apply();
        const std::optional<VehicleDriver::Heading> kept = driver.heading();
        const std::optional<VehicleDriver::Heading> fresh = VehicleDriver(t.engine).heading();
        ASSERT_TRUE(kept && fresh) << step.what;
        EXPECT_EQ(kept->bearing, fresh->bearing) << step.what;
        EXPECT_EQ(kept->distance, fresh->distance) << step.what;
        EXPECT_EQ(kept->stopThere, fresh->stopThere) << step.what;
        EXPECT_EQ(kept->stopThere, step.stopThere) << step.what;
        const Vec3 at = step.expected().transform().position();
        const Vec3 from = chassis.transform().position();
        // Only x and z count. With the chassis about 1.6 up and a gate 20 ahead, including height
        // would give 20.06, outside the tolerance.
        EXPECT_NEAR(kept->distance, std::hypot(at.x - from.x, at.z - from.z), 0.05f) << step.what;
    }
}

}  // namespace
}  // namespace furrow

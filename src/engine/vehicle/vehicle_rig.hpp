#pragma once

#include <array>

#include "engine/core/world.hpp"
#include "engine/vehicle/vehicle_spec.hpp"

namespace furrow {

struct VehicleRig {
    SceneObject chassis;
    std::array<SceneObject, 4> wheels;  // front left, front right, rear left, rear right
};

// Gives `chassis` the rigid body, body collider and engine torque of the design, and creates its
// four wheel objects as children named "FL", "FR", "RL" and "RR" at their wheels' places.
VehicleRig rigVehicle(World& world, SceneObject chassis, const VehicleDesign& design);

}  // namespace furrow

#pragma once

#include <array>

#include "engine/vehicle/raycast_vehicle.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

// Drives a tractor from the player's controls: every physics step it hands the current driving
// input to the vehicle. The chassis object needs a rigid body and the chassis collider.
class TractorController final : public Behaviour {
public:
    TractorController(BulletPhysics& physics, VehicleSpec design, const DriveInput& controls,
                      std::array<SceneObject, 4> wheels = {});
    [[nodiscard]] std::string_view className() const override { return "TractorController"; }
    void awake() override;
    void fixedUpdate() override;

    [[nodiscard]] RaycastVehicle& vehicle() { return m_vehicle; }

private:
    BulletPhysics& m_physics;
    const DriveInput& m_controls;
    std::array<SceneObject, 4> m_wheels;
    RaycastVehicle m_vehicle;
};

}  // namespace furrow

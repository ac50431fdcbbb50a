#pragma once

#include <array>

#include "engine/vehicle/raycast_vehicle.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

// Owns the raycast vehicle of its object (which needs a rigid body and the chassis collider) and
// hands it the driving input every physics step, as the kind of controller decides.
class VehicleBehaviour : public Behaviour {
public:
    VehicleBehaviour(BulletPhysics& physics, VehicleDesign design, const DriveInput& controls,
                     std::array<SceneObject, 4> wheels = {});
    void awake() override;

    [[nodiscard]] RaycastVehicle& vehicle() { return m_vehicle; }

protected:
    void drive() { m_vehicle.setInput(m_controls); }

private:
    BulletPhysics& m_physics;
    const DriveInput& m_controls;
    std::array<SceneObject, 4> m_wheels;
    RaycastVehicle m_vehicle;
};

// Drives a tractor from the player's controls.
class TractorController final : public VehicleBehaviour {
public:
    using VehicleBehaviour::VehicleBehaviour;
    [[nodiscard]] std::string_view className() const override { return "TractorController"; }
    void fixedUpdate() override { drive(); }
};

// The simple car controller: drives its car from the controls while the object's drive
// controller switch is on, and otherwise leaves it rolling, so that it can be towed.
class CarController final : public VehicleBehaviour {
public:
    using VehicleBehaviour::VehicleBehaviour;
    [[nodiscard]] std::string_view className() const override { return "CarController"; }
    void fixedUpdate() override;
};

}  // namespace furrow

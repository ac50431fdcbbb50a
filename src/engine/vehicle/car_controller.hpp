#pragma once

#include <array>

#include "engine/vehicle/raycast_vehicle.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

// The simple car controller: drives its car from the controls while the object's drive
// controller switch is on, and otherwise leaves it rolling, so that it can be towed.
class CarController final : public Behaviour {
public:
    CarController(BulletPhysics& physics, VehicleSpec design, const DriveInput& controls,
                  std::array<SceneObject, 4> wheels = {});
    [[nodiscard]] std::string_view className() const override { return "CarController"; }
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

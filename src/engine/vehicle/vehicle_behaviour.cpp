#include "engine/vehicle/vehicle_behaviour.hpp"

namespace furrow {

VehicleBehaviour::VehicleBehaviour(BulletPhysics& physics, VehicleDesign design, const DriveInput& controls,
                                   std::array<SceneObject, 4> wheels)
    : m_physics(physics), m_controls(controls), m_wheels(wheels), m_vehicle(design) {}

void VehicleBehaviour::awake() { m_vehicle.attach(m_physics, object(), m_wheels); }

void CarController::fixedUpdate() {
    // No switch on the object means nobody drives it.
    if (DriveController(object()).enabled()) drive();
}

}  // namespace furrow

/*
 * Attaches a raycast vehicle to its object in awake, then passes it the referenced controls at
 * each fixed step, so the DriveInput must outlive the controller.
 */
#include "engine/vehicle/tractor_controller.hpp"

namespace furrow {

TractorController::TractorController(BulletPhysics& physics, VehicleSpec design, const DriveInput& controls,
                                     std::array<SceneObject, 4> wheels)
    : m_physics(physics), m_controls(controls), m_wheels(wheels), m_vehicle(design) {}

void TractorController::awake() { m_vehicle.attach(m_physics, object(), m_wheels); }

void TractorController::fixedUpdate() { m_vehicle.setInput(m_controls); }

}  // namespace furrow

/*
 * Chooses the drivable vehicle on every update, then lets a click move the camera's target.
 */
#include "missions/level_manager.hpp"

namespace furrow {

void LevelManager::update() {
    findAllWithTag("Vehicle", vehicles);
    const OrbitCamera orbit(app().mainCamera());
    const Transform followed = orbit.target();
    for (const SceneObject& vehicle : vehicles) DriveController(vehicle).setEnabled(vehicle.transform() == followed);

    // Driving was settled above, so a newly clicked vehicle becomes drivable on the next update.
    if (!app().mouseButtonDown(1)) return;
    const std::optional<RaycastHit> result = app().raycastFromCamera(app().pointerPosition());
    hit = result.value_or(RaycastHit{});
    if (result && hit.transform().object().compareTag("Vehicle")) orbit.setTarget(hit.transform());
}

}  // namespace furrow

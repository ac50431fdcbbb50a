/*
 * Takes the pose of the first active candidate when enabled, or stays put if there is none.
 */
#include "missions/ride_on_active_car.hpp"

#include "behaviours/first_active.hpp"

namespace furrow {

void RideOnActiveCar::onEnable() {
    const SceneObject car = firstActive(candidates);
    if (!car) return;
    const Transform t = car.transform();
    // The offset turns with the car, so the cargo stays over the bed on slopes.
    transform().setPosition(t.position() + t.rotation() * bed);
    transform().setRotation(t.rotation());
}

}  // namespace furrow

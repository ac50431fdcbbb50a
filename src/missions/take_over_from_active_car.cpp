#include "missions/take_over_from_active_car.hpp"

#include "behaviours/first_active.hpp"

namespace furrow {

void TakeOverFromActiveCar::onEnable() {
    for (const SceneObject& o : replaced) o.setActive(false);
    const SceneObject car = firstActive(candidates);
    if (!car) return;
    transform().copyWorldPose(car.transform());
    // The tractor keeps running its mission, out of sight and out of the way.
    car.transform().setPosition(car.transform().position() - Vec3{0, 500, 0});
}

}  // namespace furrow

/*
 * Chooses the orbit camera's target when enabled, not on every frame.
 */
#include "behaviours/orbit_active_car.hpp"

#include "behaviours/first_active.hpp"

namespace furrow {

void OrbitActiveCar::onEnable() { OrbitCamera(object()).setTarget(firstActive(candidates).transform()); }

}  // namespace furrow

/*
 * Chooses the chase camera's target when enabled, not on every frame.
 */
#include "behaviours/follow_active_car.hpp"

#include "behaviours/first_active.hpp"

namespace furrow {

void FollowActiveCar::onEnable() { ChaseCameraTarget(object()).setTarget(firstActive(candidates)); }

}  // namespace furrow

/*
 * Steps one degree per update about its own vertical axis.
 */
#include "behaviours/rotate_car.hpp"

namespace furrow {

void RotateCar::update() { transform().rotateAround(transform().position(), Vec3::up(), 1.0f); }

}  // namespace furrow

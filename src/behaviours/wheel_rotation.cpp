/*
 * Turns the object about its local x axis in proportion to frame time; one static flag stops or
 * frees every instance together.
 */
#include "behaviours/wheel_rotation.hpp"

#include "state/class_wide.hpp"

namespace furrow {

bool WheelRotation::Flag = true;

void WheelRotation::resetClassWide() { Flag = true; }
const ClassWideRegistrar wheelRotationClassWide{&WheelRotation::resetClassWide};

void WheelRotation::update() {
    if (Flag) transform().rotateLocal({rotspeed * app().deltaTime(), 0.0f, 0.0f});
}

}  // namespace furrow

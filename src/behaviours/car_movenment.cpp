#include "behaviours/car_movenment.hpp"

namespace furrow {

void CarMovenment::update() {
    FL.setSteerAngle(mainSlider.value());
    FR.setSteerAngle(mainSlider.value());
    showSteering(WheelFL, shownFL, mainSlider.value());
    showSteering(WheelFR, shownFR, mainSlider.value());
}

// The turn is about the parent's vertical axis, applied in front of the wheel's local rotation:
// a spin about the wheel's own x axis, written after it, stays a spin about the steered axle.
void CarMovenment::showSteering(SceneObject wheel, float& shown, float degrees) {
    if (!wheel) return;
    const Transform t = wheel.transform();
    t.setLocalRotation((Quat::axisAngle(Vec3::up(), degrees - shown) * t.localRotation()).normalized());
    shown = degrees;
}

}  // namespace furrow

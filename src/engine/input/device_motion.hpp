#pragma once

#include <optional>

#include "engine/input/sdl_input.hpp"

namespace furrow {

// What a browser's motion event says of gravity: its acceleration including gravity in m/s², in
// the device's axes (those tiltFromAccelerometer takes); empty when the device has no such
// sensor. Browsers give missing values as null, which arrive as zeros, or leave them out, which
// arrive as NaN; whether a value is there is not otherwise said.
[[nodiscard]] std::optional<Vec3> gravityFromMotion(double x, double y, double z);

// The screen's orientation from its turn in degrees from the device's natural portrait
// (screen.orientation.angle, or window.orientation, which says -90 for 270).
[[nodiscard]] ScreenOrientation orientationFromScreenAngle(int degrees);

}  // namespace furrow

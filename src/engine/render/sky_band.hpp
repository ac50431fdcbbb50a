#pragma once

#include "engine/render/draw_list.hpp"
#include "platform/math.hpp"

namespace furrow {

// The land's box: the height field's, skirts included.
struct LandBox {
    Vec3 min;
    Vec3 max;
};

// The lowest row of pixels, counted from the bottom, at which the sky can show between the land
// and the top of a `width` by `height` view from `camera`; `height` when it shows nowhere. Below
// the land's nearest edge, seen from above its lowest point, every ray meets the ground before
// it leaves the land, so what lies lower is the ground's. 0 when the camera is off the land or
// below it.
[[nodiscard]] int skyBandBottom(const CameraView& camera, int width, int height, const LandBox& land);

}  // namespace furrow

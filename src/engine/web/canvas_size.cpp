/*
 * Scales the page size by one ratio for both axes, chosen from the pixel budget and the device.
 */
#include "engine/web/canvas_size.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

Vec2 canvasBackingSize(Vec2 css, float devicePixelRatio, float pixelBudget) {
    const float area = css.x * css.y;
    // The negated test also catches a NaN area, which a plain "area <= 0" would let through.
    if (!(area > 0.0f)) return {1, 1};
    const float device = std::isfinite(devicePixelRatio) ? std::max(devicePixelRatio, 1.0f) : 1.0f;
    // The square root turns a ratio of areas into one of lengths: 800 by 400 at device ratio 3
    // gives sqrt(921600 / 320000), about 1.70, so 1358 by 679. The device ratio is at least 1
    // here, as clamp needs its bounds in order.
    const float ratio = std::clamp(std::sqrt(pixelBudget / area), 1.0f, device);
    return {std::max(1.0f, std::round(css.x * ratio)), std::max(1.0f, std::round(css.y * ratio))};
}

}  // namespace furrow

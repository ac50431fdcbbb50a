/*
 * Checks raw motion values before they count as gravity, and maps screen angles to orientations.
 */
#include "engine/input/device_motion.hpp"

#include <cmath>

namespace furrow {

std::optional<Vec3> gravityFromMotion(double x, double y, double z) {
    // NaN compares false with everything, so the length test below would let it through.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return std::nullopt;
    // A device at rest reads about 9.8; nothing short of free fall reads under 1.
    if (x * x + y * y + z * z < 1.0) return std::nullopt;
    return Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

ScreenOrientation orientationFromScreenAngle(int degrees) {
    // Brings negative angles into 0 to 359: -90 stays -90 after the first remainder, then becomes
    // 270.
    switch (((degrees % 360) + 360) % 360) {
        case 90:
            return ScreenOrientation::Landscape;
        case 180:
            return ScreenOrientation::PortraitFlipped;
        case 270:
            return ScreenOrientation::LandscapeFlipped;
        default:
            return ScreenOrientation::Portrait;
    }
}

}  // namespace furrow

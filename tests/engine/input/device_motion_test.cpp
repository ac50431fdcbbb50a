/*
 * Checks how motion readings and screen angles from a browser become a gravity vector, a screen
 * orientation and finally a steering tilt. The first two tests take the conversions one by one,
 * including missing values and angles outside 0 to 270. The last one chains them and expects the
 * same tilt whichever way round the device is held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/device_motion.hpp"

namespace furrow {
namespace {

TEST(DeviceMotion, GravityIsReadOnlyWhereTheBrowserGaveAllThreeValues) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        double x, y, z;
        bool read;
    };
    // A zero on one or two axes is a normal reading, as in the first row; only zeros on all three
    // mean no sensor.
    const Row rows[] = {
        {"flat on a table", 0, 0, 9.81, true},
        {"held upright in landscape", 9.7, 1.2, 0.8, true},
        {"no sensor: nulls arrive as zeros", 0, 0, 0, false},
        {"no sensor: values left out arrive as NaN", nan, nan, nan, false},
        {"one value missing", 9.8, nan, 0.1, false},
        {"an infinity", std::numeric_limits<double>::infinity(), 0, 0, false},
    };
    for (const Row& r : rows) {
        const std::optional<Vec3> g = gravityFromMotion(r.x, r.y, r.z);
        ASSERT_EQ(g.has_value(), r.read) << r.name;
        if (g) {
            // The values pass through with their axes and signs unchanged, only narrowed to float.
            EXPECT_EQ(*g, (Vec3{float(r.x), float(r.y), float(r.z)})) << r.name;
        }
    }
}

TEST(DeviceMotion, ScreenAnglesAreTheFourOrientations) {
    struct Row {
        int degrees;
        ScreenOrientation orientation;
    };
    // Whole turns make no difference: -90 + 360 = 270 and 450 - 360 = 90.
    const Row rows[] = {
        {0, ScreenOrientation::Portrait},           {90, ScreenOrientation::Landscape},
        {180, ScreenOrientation::PortraitFlipped},  {270, ScreenOrientation::LandscapeFlipped},
        {-90, ScreenOrientation::LandscapeFlipped}, {450, ScreenOrientation::Landscape},
    };
    for (const Row& r : rows) EXPECT_EQ(orientationFromScreenAngle(r.degrees), r.orientation) << r.degrees;
}

TEST(DeviceMotion, AWheelTurnedClockwiseReadsClockwiseEitherWayRoundInLandscape) {
    constexpr double g = 9.81;
    const double turn = 20.0 * kDegToRad;
    // Landscape with the top edge to the left (screen angle 90): "up" is the device's +x and
    // leans to its +y as it turns clockwise; the other way round (270), everything is mirrored.
    const auto primary = gravityFromMotion(g * std::cos(turn), g * std::sin(turn), 0.0);
    // Both components change sign and so does the orientation, so the two must cancel out and give
    // +20 again, not -20.
    const auto secondary = gravityFromMotion(-g * std::cos(turn), -g * std::sin(turn), 0.0);
    ASSERT_TRUE(primary && secondary);
    EXPECT_NEAR(tiltFromAccelerometer(*primary, orientationFromScreenAngle(90)), 20.0f, 1e-3f);
    EXPECT_NEAR(tiltFromAccelerometer(*secondary, orientationFromScreenAngle(-90)), 20.0f, 1e-3f);
}

}  // namespace
}  // namespace furrow

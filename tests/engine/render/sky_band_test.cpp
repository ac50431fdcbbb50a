/*
 * Compares skyBandBottom, the first screen row at which sky may have to be drawn, with an
 * independent brute-force answer. lowestSkyRow sends a ray through one pixel centre after another,
 * and the band has to start at or below the row it finds, though not by more than an eighth of the
 * view's height. The remaining tests pin the two extremes, an empty band and a full one, and the
 * effect of a nearer far plane. Rows count from the bottom throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sky_band.hpp"

namespace furrow {
namespace {

// The land of the farm: 560 m a side round the origin, its skirts down to -7.6 m.
const LandBox kLand{{-280, -7.6f, -280}, {280, 40, 280}};

// The lowest row, from the bottom, whose pixel centre the sky could show, by following each
// pixel's ray onto the land's lowest level: off the land or past the far plane it meets nothing.
int lowestSkyRow(const CameraView& camera, int width, int height, const LandBox& land) {
    // The field of view is vertical and in degrees. The horizontal half-extent follows from the
    // aspect ratio, so 320 by 180 gives 1.78 times tanY.
    const float tanY = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    const float tanX = tanY * static_cast<float>(width) / static_cast<float>(height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // Pixel centres map to -1..1: column 0 of 320 gives 0.5 / 320 * 2 - 1 = -0.997.
            const float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            const Vec3 ray = camera.rotation * Vec3{u * tanX, v * tanY, 1.0f};  // 1 m deep a step
            // A level or rising ray does not come down to the land. Returning here also keeps the
            // division below away from zero.
            if (ray.y >= 0.0f) return row;
            // Since the ray advances one metre of view depth per unit, this is a depth and not a
            // distance, and can be compared with farPlane. From y 4.9 the drop to -7.6 is 12.5 m,
            // so ray.y = -0.25 gives 50.
            const float depth = (camera.position.y - land.min.y) / -ray.y;
            const Vec3 at = camera.position + ray * depth;
            const bool onLand = at.x > land.min.x && at.x < land.max.x && at.z > land.min.z && at.z < land.max.z;
            if (!onLand || depth > camera.farPlane) return row;
        }
    // A result equal to the height means that no row shows sky.
    return height;
}

struct BandCase {
    const char* what;
    Vec3 position;
    float pitchDown, yaw, roll;  // degrees
    int width, height;
};

TEST(SkyBand, CoversEveryPixelTheSkyCanShowAndLittleMore) {
    const BandCase cases[] = {
        {"the chase camera, level ground", {11, 4.9f, -1.2f}, 12, 41, 0, 320, 180},
        {"the chase camera, wide", {11, 4.9f, -1.2f}, 12, 41, 0, 480, 216},
        {"looking level", {0, 2, 0}, 0, 0, 0, 320, 180},
        {"looking up", {0, 2, 0}, -25, 130, 0, 320, 180},
        {"looking down steeply", {0, 12, 0}, 55, 200, 0, 320, 180},
        {"high above the middle", {0, 150, 0}, 20, 10, 0, 320, 180},
        {"near an edge, facing it", {260, 6, 0}, 10, 90, 0, 320, 180},
        {"near an edge, facing away", {260, 6, 0}, 10, -90, 0, 320, 180},
        {"near an edge, along it", {260, 6, 0}, 10, 0, 0, 320, 180},
        {"near a corner, facing it", {265, 8, 265}, 8, 45, 0, 320, 180},
        {"rolled", {40, 6, -30}, 12, 70, 18, 320, 180},
        {"rolled on its side", {40, 6, -30}, 5, 160, 90, 180, 320},
        {"tall and narrow", {-100, 10, 50}, 15, 300, 0, 90, 320},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        CameraView camera;
        camera.position = c.position;
        camera.rotation = Quat::euler(c.pitchDown, c.yaw, c.roll);
        const int bottom = skyBandBottom(camera, c.width, c.height, kLand);
        const int lowest = lowestSkyRow(camera, c.width, c.height, kLand);
        // Starting above the lowest sky row would leave sky pixels undrawn.
        EXPECT_LE(bottom, lowest);
        // A band much lower than it needs would spare the rasteriser little.
        EXPECT_GE(bottom, lowest - c.height / 8);
    }
}

TEST(SkyBand, LookingStraightDownFromLowTheSkyShowsNowhere) {
    CameraView camera;
    camera.position = {0, 5, 0};
    camera.rotation = Quat::euler(90, 0, 0);
    EXPECT_EQ(skyBandBottom(camera, 320, 180, kLand), 180);
}

TEST(SkyBand, OffTheLandOrBelowItTheWholeViewIsSky) {
    // One position beyond the land's x range, one beyond its z range and one below its lowest
    // level of -7.6.
    for (const Vec3 position : {Vec3{300, 5, 0}, Vec3{0, 5, -290}, Vec3{0, -10, 0}}) {
        CameraView camera;
        camera.position = position;
        camera.rotation = Quat::euler(10, 0, 0);
        EXPECT_EQ(skyBandBottom(camera, 320, 180, kLand), 0);
    }
}

TEST(SkyBand, TheFarPlaneEndsTheLandSooner) {
    CameraView camera;
    camera.position = {0, 20, -250};
    camera.rotation = Quat::euler(8, 0, 0);
    // Taken with the default far plane, looking along +z over the 530 m of land from z -250 to
    // 280. The 120 m set next cuts that short.
    const int wholeLand = skyBandBottom(camera, 320, 180, kLand);
    camera.farPlane = 120.0f;
    const int shortView = skyBandBottom(camera, 320, 180, kLand);
    EXPECT_LT(shortView, wholeLand);
    EXPECT_LE(shortView, lowestSkyRow(camera, 320, 180, kLand));
}

}  // namespace
}  // namespace furrow

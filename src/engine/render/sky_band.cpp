#include "engine/render/sky_band.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace furrow {

namespace {

// How far the land reaches from the camera in the directions the view looks, along the ground:
// each side's distance over the largest cosine between its outward normal and a direction in
// view. The view's rays look out between its corners' bearings; when those span half a turn or
// more, every side counts at its nearest.
float landReach(const CameraView& camera, int width, int height, const LandBox& land) {
    const Vec3 p = camera.position;
    const float tanY = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    const float tanX = tanY * static_cast<float>(width) / static_cast<float>(height);
    const Vec3 forward = camera.rotation * Vec3::forward();
    const float heading = std::atan2(forward.x, forward.z);
    float lo = 0.0f, hi = 0.0f;
    bool narrow = std::hypot(forward.x, forward.z) > 1e-4f;
    for (const float x : {-tanX, tanX})
        for (const float y : {-tanY, tanY}) {
            const Vec3 ray = camera.rotation * Vec3{x, y, 1.0f};
            if (std::hypot(ray.x, ray.z) < 1e-6f) continue;
            const float turn = std::remainder(std::atan2(ray.x, ray.z) - heading, 2.0f * kPi);
            narrow = narrow && std::abs(turn) < kPi * 0.5f;
            lo = std::min(lo, turn);
            hi = std::max(hi, turn);
        }
    struct Side {
        float distance;
        float bearing;  // of its outward normal
    };
    const Side sides[] = {{land.max.x - p.x, kPi * 0.5f},
                          {p.x - land.min.x, -kPi * 0.5f},
                          {land.max.z - p.z, 0.0f},
                          {p.z - land.min.z, kPi}};
    float reach = std::numeric_limits<float>::infinity();
    for (const Side& side : sides) {
        float facing = 1.0f;
        if (narrow) {
            const float off = std::remainder(side.bearing - heading, 2.0f * kPi);
            facing = off >= lo && off <= hi ? 1.0f : std::max(std::cos(off - lo), std::cos(off - hi));
        }
        if (facing > 0.0f) reach = std::min(reach, side.distance / facing);
    }
    return reach;
}

// How far below the horizon the sky can show, as a slope: a ray whose drop per metre out is
// larger meets the ground within the land and within the far plane. Negative when there is no
// such bound.
float skySlope(const CameraView& camera, int width, int height, const LandBox& land) {
    const Vec3 p = camera.position;
    const float h = p.y - land.min.y;
    if (h <= 0.0f || p.x <= land.min.x || p.x >= land.max.x || p.z <= land.min.z || p.z >= land.max.z) return -1.0f;
    // A point of the ground that near is nearer than the far plane as well.
    const float far = std::sqrt(std::max(camera.farPlane * camera.farPlane - h * h, 0.0f));
    const float reach = std::min(landReach(camera, width, height, land), far);
    if (reach <= 0.0f) return -1.0f;
    return h / reach * 1.02f;
}

}  // namespace

int skyBandBottom(const CameraView& camera, int width, int height, const LandBox& land) {
    if (width <= 0 || height <= 0) return 0;
    const float slope = skySlope(camera, width, height, land);
    if (slope < 0.0f) return 0;
    const float tanY = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    const Vec3 forward = camera.rotation * Vec3::forward();
    const Vec3 up = camera.rotation * Vec3::up() * tanY;
    const Vec3 across =
        camera.rotation * Vec3::right() * (tanY * static_cast<float>(width) / static_cast<float>(height));
    // Whether a ray can miss the ground: it drops less than `slope` a metre out.
    const auto open = [&](Vec3 ray) { return ray.y + slope * std::hypot(ray.x, ray.z) > 0.0f; };
    for (int row = 0; row < height; ++row) {
        const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
        // A row's rays sweep an arc of a great circle shorter than half a turn, and the part of
        // that circle below the land's edge is shorter still: if both ends are closed, so is the row.
        const Vec3 a = forward + up * v;
        if (open(a - across) || open(a + across)) return std::max(row - 1, 0);
    }
    return height;
}

}  // namespace furrow

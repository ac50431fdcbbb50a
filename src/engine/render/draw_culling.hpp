#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/render/draw_list.hpp"

namespace furrow {

// The shadow and lit passes each keep the draws whose bounding sphere reaches into their view.

struct Plane {
    float a, b, c, d;
};

// The six planes of a view-projection's frustum, pointing inwards.
inline std::array<Plane, 6> frustumPlanes(const Mat4& m) {
    std::array<Plane, 6> p{};
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [&](const std::array<float, 4>& a, float s) {
        Plane pl{r3[0] + s * a[0], r3[1] + s * a[1], r3[2] + s * a[2], r3[3] + s * a[3]};
        const float len = std::sqrt(pl.a * pl.a + pl.b * pl.b + pl.c * pl.c);
        return len > 0.0f ? Plane{pl.a / len, pl.b / len, pl.c / len, pl.d / len} : pl;
    };
    p[0] = make(r0, 1), p[1] = make(r0, -1), p[2] = make(r1, 1), p[3] = make(r1, -1), p[4] = make(r2, 1),
    p[5] = make(r2, -1);
    return p;
}

struct Sphere {
    Vec3 centre;
    float radius;
};

inline Sphere worldSphere(const MeshDraw& d) {
    const SubMesh& m = d.mesh->mesh.subMeshes[d.subMesh];
    const Vec3 c = (m.boundsMin + m.boundsMax) * 0.5f;
    const float r = length(m.boundsMax - m.boundsMin) * 0.5f;
    auto col = [&](int i) { return length(Vec3{d.model.at(0, i), d.model.at(1, i), d.model.at(2, i)}); };
    return {d.model.transformPoint(c), r * std::max({col(0), col(1), col(2)})};
}

inline bool drawable(const MeshDraw& d) { return d.mesh != nullptr && d.subMesh < d.mesh->mesh.subMeshes.size(); }

inline bool visible(const std::array<Plane, 6>& planes, const Sphere& s) {
    for (const Plane& p : planes)
        if (p.a * s.centre.x + p.b * s.centre.y + p.c * s.centre.z + p.d < -s.radius) return false;
    return true;
}

// A frustum's planes in a model's space: a box of that model tests against them without being
// moved into the world. Not of unit length, which the tests below do not need.
inline std::array<Plane, 6> planesInModel(const std::array<Plane, 6>& planes, const Mat4& model) {
    std::array<Plane, 6> out{};
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const Plane& p = planes[i];
        const auto along = [&](int col) {
            return p.a * model.at(0, col) + p.b * model.at(1, col) + p.c * model.at(2, col);
        };
        out[i] = {along(0), along(1), along(2), along(3) + p.d};
    }
    return out;
}

// Where a box [lo, hi] lies against a frustum's planes in the box's own space (planesInModel).
enum class BoxSide : std::uint8_t { Outside, Crossing, Inside };

inline BoxSide boxSide(const std::array<Plane, 6>& planes, Vec3 lo, Vec3 hi) {
    const Vec3 c = (lo + hi) * 0.5f;
    const Vec3 e = (hi - lo) * 0.5f;
    BoxSide side = BoxSide::Inside;
    for (const Plane& p : planes) {
        const float r = std::abs(p.a) * e.x + std::abs(p.b) * e.y + std::abs(p.c) * e.z;
        const float d = p.a * c.x + p.b * c.y + p.c * c.z + p.d;
        if (d < -r) return BoxSide::Outside;
        if (d < r) side = BoxSide::Crossing;
    }
    return side;
}

// The same for a box in a model's space against the world's planes.
inline BoxSide boxSide(const std::array<Plane, 6>& planes, const Mat4& model, Vec3 lo, Vec3 hi) {
    return boxSide(planesInModel(planes, model), lo, hi);
}

// Whether the sphere, swept along `travel`, reaches into the view: only then can its shadow fall
// on anything seen.
inline bool shadowReachesView(const std::array<Plane, 6>& planes, const Sphere& s, Vec3 travel) {
    const Vec3 end = s.centre + travel;
    for (const Plane& p : planes)
        if (p.a * s.centre.x + p.b * s.centre.y + p.c * s.centre.z + p.d < -s.radius &&
            p.a * end.x + p.b * end.y + p.c * end.z + p.d < -s.radius)
            return false;
    return true;
}

// A caster's reach in the shadow map: its box seen along the light, as a rectangle in the light's
// clip space (x and y run -1..1 across the map).
struct ShadowCaster {
    float x0, y0, x1, y1;
};

// The rectangle that an affine `toLight` makes of the box [lo, hi], widened by `margin`.
inline ShadowCaster lightRectangle(const Mat4& toLight, Vec3 lo, Vec3 hi, float margin = 0.0f) {
    const Vec3 e = (hi - lo) * 0.5f;
    const Vec3 c = toLight.transformPoint((lo + hi) * 0.5f);
    const auto reach = [&](int r) {
        return std::abs(toLight.at(r, 0)) * e.x + std::abs(toLight.at(r, 1)) * e.y + std::abs(toLight.at(r, 2)) * e.z +
               margin;
    };
    const float rx = reach(0), ry = reach(1);
    return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
}

// Whether a caster hides part of the box [lo, hi] from the light, so that a shadow may fall on it.
inline bool underCaster(const Mat4& toLight, Vec3 lo, Vec3 hi, std::span<const ShadowCaster> casters) {
    const ShadowCaster box = lightRectangle(toLight, lo, hi);
    for (const ShadowCaster& k : casters)
        if (k.x0 <= box.x1 && box.x0 <= k.x1 && k.y0 <= box.y1 && box.y0 <= k.y1) return true;
    return false;
}

}  // namespace furrow

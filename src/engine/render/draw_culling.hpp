#pragma once

#include <algorithm>
#include <array>
#include <cmath>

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

}  // namespace furrow

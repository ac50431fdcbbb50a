#include "engine/render/guide_meshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace furrow {

namespace {

// The arrow seen from above (x, z), going round its edge: tail, shoulder and head on the right,
// the tip, then the same on the left.
using Outline = std::array<Vec2, 7>;
constexpr Outline kArrow{
    {{0.22f, -0.5f}, {0.22f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {-0.5f, 0.0f}, {-0.22f, 0.0f}, {-0.22f, -0.5f}}};
constexpr float kHalfThickness = 0.15f;

float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The outward normal of the outline's edge from a to b.
Vec2 outward(Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float l = std::sqrt(dot2(d, d));
    return {d.y / l, -d.x / l};
}

// Every edge moved out by `by`, the corners mitred so that the edges stay parallel.
Outline grown(const Outline& p, float by) {
    Outline out;
    const std::size_t n = p.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Vec2 n1 = outward(p[(k + n - 1) % n], p[k]);
        const Vec2 n2 = outward(p[k], p[(k + 1) % n]);
        out[k] = p[k] + (n1 + n2) * (by / (1.0f + dot2(n1, n2)));
    }
    return out;
}

// A flat convex polygon as a fan, wound to face along `facing`.
void face(MeshData& m, std::span<const Vec3> corners, Vec3 facing) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : corners) m.vertices.push_back({p, facing, {p.x + 0.5f, p.z + 0.5f}, 0.0f});
    for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) {
        std::uint32_t b = first + k;
        std::uint32_t c = first + k + 1;
        if (dot(cross(corners[k] - corners[0], corners[k + 1] - corners[0]), facing) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {first, b, c});
    }
}

void endSubMesh(MeshData& m) {
    const std::uint32_t first = m.subMeshes.empty() ? 0 : m.subMeshes.back().first + m.subMeshes.back().count;
    m.subMeshes.push_back({first, static_cast<std::uint32_t>(m.indices.size()) - first, {}, {}});
}

// The outline raised into a solid between -h and h, its top a sub-mesh of its own when
// `topApart`. `inward` turns every face round, normals and all. The shaft and the head are
// capped as two convex pieces.
void extrude(MeshData& m, const Outline& p, float h, bool inward, bool topApart) {
    const float turn = inward ? -1.0f : 1.0f;
    const auto at = [&](std::size_t k, float y) { return Vec3{p[k].x, y, p[k].y}; };
    for (std::size_t k = 0; k < p.size(); ++k) {
        const std::size_t next = (k + 1) % p.size();
        const Vec2 n = outward(p[k], p[next]);
        const std::array wall{at(k, -h), at(next, -h), at(next, h), at(k, h)};
        face(m, wall, Vec3{n.x, 0, n.y} * turn);
    }
    const auto caps = [&](float y) {
        const Vec3 facing = Vec3{0, y > 0 ? 1.0f : -1.0f, 0} * turn;
        const std::array shaft{at(0, y), at(1, y), at(5, y), at(6, y)};
        const std::array head{at(2, y), at(3, y), at(4, y)};
        face(m, shaft, facing);
        face(m, head, facing);
    };
    caps(-h);
    if (topApart) endSubMesh(m);
    caps(h);
    endSubMesh(m);
    m.computeBounds();
}

}  // namespace

namespace meshes {

MeshData guideArrow() {
    MeshData m;
    extrude(m, kArrow, kHalfThickness, false, true);
    return m;
}

MeshData guideArrowRim(float rim) {
    MeshData m;
    extrude(m, grown(kArrow, rim), kHalfThickness + rim, true, false);
    return m;
}

MeshData ring(float inner, float turns) {
    MeshData m;
    const auto at = [](float a, float r) { return Vec3{std::sin(a) * r, 0, std::cos(a) * r}; };
    // Two steps to a fill arc, so that the arcs lie exactly on their track.
    const int steps = std::max(2, static_cast<int>(std::ceil(2.0f * kFillArcs * turns - 1e-3f)));
    for (int s = 0; s < steps; ++s) {
        const float a0 = 2.0f * kPi * turns * static_cast<float>(s) / static_cast<float>(steps);
        const float a1 = 2.0f * kPi * turns * static_cast<float>(s + 1) / static_cast<float>(steps);
        const std::array piece{at(a0, inner * 0.5f), at(a0, 0.5f), at(a1, 0.5f), at(a1, inner * 0.5f)};
        face(m, piece, Vec3::up());
    }
    endSubMesh(m);
    m.computeBounds();
    return m;
}

}  // namespace meshes

void addGuideMeshes(MeshLibrary& library) {
    library.add("guideArrow", meshes::guideArrow());
    library.add("guideArrowRim", meshes::guideArrowRim());
    library.add("halo", meshes::ring(kHaloInner));
    library.add("fillTrack", meshes::ring(kFillInner));
    library.add("fillArc", meshes::ring(kFillInner, 1.0f / static_cast<float>(kFillArcs)));
}

}  // namespace furrow

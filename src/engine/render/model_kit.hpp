#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/mesh.hpp"

namespace furrow {

// Where a part sits in its model: scaled, then turned, then moved.
struct Pose {
    Vec3 at;
    Quat turn;
    Vec3 scale{1, 1, 1};
};

// A polygon in the xy plane, corners in order round its edge (either way round).
using Outline = std::vector<Vec2>;

namespace outlines {
// A rectangle of w x h centred on the origin with corners rounded by `radius` in `steps` each.
Outline roundedRect(float w, float h, float radius, int steps = 3);
// A regular polygon through `corners` points at `radius` from the origin, the first on +x.
Outline circle(float radius, int corners);
}  // namespace outlines

// Flat colours that many parts share through one texture, and so one material: each colour a
// cell of the texture, which the parts' uvs point into. Every draw costs a software rasteriser
// more than its triangles do, so a model of many colours is best drawn as one.
namespace palette {
inline constexpr int kColumns = 8;
inline constexpr int kCellTexels = 4;  // a side: a filtered sample at a cell's centre reads its colour alone
// The uv of a cell's centre, in a palette of `cells` colours.
[[nodiscard]] Vec2 uvOf(int cell, int cells);
// kColumns cells wide, as many rows as the colours take, cell i coloured colours[i].
[[nodiscard]] Image image(std::span<const Color> colours);
}  // namespace palette

// Builds one model out of closed solids. Every part goes into one material slot; the finished
// mesh has one sub-mesh per slot, in slot order, which a renderer's materials[i] colours. UVs are
// in metres of the part's own surface, so a material's texture scale says how often its texture
// repeats on any part. Normals are shared across edges flatter than the crease angle and split at
// sharper ones: a lathed tyre is round, a box keeps its edges.
class ModelBuilder {
public:
    explicit ModelBuilder(int slots, float creaseDegrees = 40.0f);

    // size.x by size.y by size.z about its centre, turned about it.
    void box(int slot, Vec3 centre, Vec3 size, Quat turn = {});
    // A solid of revolution about y through (radius, y) points from bottom to top; an end off
    // the axis is closed by a flat cap.
    void lathe(int slot, std::span<const Vec2> profile, int segments, const Pose& pose = {});
    // Along y, `height` tall, centred on the pose.
    void cylinder(int slot, float radius, float height, int segments, const Pose& pose = {});
    // From `a` to `b`, for rods, posts and rails at any angle.
    void rod(int slot, Vec3 a, Vec3 b, float radius, int segments);
    void sphere(int slot, float radius, int segments, int rings, const Pose& pose = {});
    // The outline swept along z from -depth/2 to +depth/2, its +z end scaled by `taper` about
    // the origin; both ends capped.
    void extrude(int slot, const Outline& outline, float depth, const Pose& pose = {}, Vec2 taper = {1, 1});
    // A lumpy ball of about `radius`: an icosphere split `detail` times, each corner pushed in or
    // out by up to `roughness` of the radius, the same for the same seed.
    void blob(int slot, float radius, int detail, float roughness, std::uint32_t seed, const Pose& pose = {});

    [[nodiscard]] std::size_t triangles() const;
    [[nodiscard]] MeshData build() const;
    // With `cells[slot]`, a palette cell of `cellCount`, for each slot coloured from the palette
    // (-1 for the others): those slots share the first sub-mesh, their uvs on their cells, and
    // the others follow in slot order.
    [[nodiscard]] MeshData build(std::span<const int> cells, int cellCount) const;

private:
    struct Part {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    // Places a finished part: pose applied to positions and normals, winding kept outward when
    // the pose mirrors.
    void place(int slot, Part part, const Pose& pose);
    [[nodiscard]] bool smooth(Vec3 a, Vec3 b) const;

    std::vector<Part> m_slots;
    float m_creaseCos;
};

}  // namespace furrow

/*
 * Builds small models with ModelBuilder and checks the finished mesh against figures worked out by
 * hand. A table of solids goes through one parameterised test, which adds a shape, builds it and
 * checks closure, normals, volume and bounds. The tests after it look at what those totals cannot
 * show: where normals are shared or split, how slots become sub-meshes, how palette cells replace
 * materials, the scale of uvs and the repeatability of blobs. Parts are added to a builder first,
 * and build() then turns them into the mesh that is examined.
 */
#include "engine/render/model_kit.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "mesh_checks.hpp"

namespace furrow {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Area of the regular polygon a round part is made of.
double polygonArea(double radius, int sides) {
    // One triangle per side, each 0.5 * r * r * sin(2 pi / sides). With radius 1 and 16 sides that
    // is about 3.061, not pi, so a test against the true circle would need a far looser tolerance.
    return 0.5 * sides * radius * radius * std::sin(2.0 * 3.14159265358979 / sides);
}

// One row of the table. add must put its parts in slot 0, because the test makes a builder with a
// single slot. Where volume is that of the smooth shape, as for the sphere, ellipsoid, rounded
// rectangle and blob, volumeTolerance has to cover what the facets cut off or add.
struct Solid {
    const char* name;
    std::function<void(ModelBuilder&)> add;
    double volume;  // of the faceted solid
    double volumeTolerance;
    Vec3 boundsMin, boundsMax;
    // Last and defaulted, so that a row states it only when its surface does not reach its nominal
    // size closely, as the blob's does not.
    float boundsTolerance = 1e-3f;
};

class KitSolid : public ::testing::TestWithParam<Solid> {};

// A solid the renderer shows whole from every side: no holes, every face out, the given size.
TEST_P(KitSolid, IsClosedFacesOutAndHasItsSize) {
    const Solid& s = GetParam();
    ModelBuilder b(1);
    s.add(b);
    const MeshData m = b.build();
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(test::openEdges(m), 0);
    EXPECT_TRUE(m.closed);  // which lets the shadow pass cull its back faces
    EXPECT_EQ(test::normalFault(m), "");
    // The sign counts as well as the size: an inside-out solid whose normals agree with its faces
    // would pass the check above, but its volume would come out negative. The sum means a volume
    // only for a closed mesh, hence the edge check first.
    EXPECT_NEAR(test::signedVolume(m), s.volume, s.volumeTolerance);
    expectNear(m.boundsMin, s.boundsMin, s.boundsTolerance);
    expectNear(m.boundsMax, s.boundsMax, s.boundsTolerance);
}

// Counter-clockwise, with its inward corner at (1, 1). The area is a 2 x 1 foot plus a 1 x 2
// upright, so an extrusion 2 deep has volume 8. Filling the notch would raise both.
const Outline kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave: an L of area 4

INSTANTIATE_TEST_SUITE_P(
    Shapes, KitSolid,
    ::testing::
        Values(
            Solid{"box",
                  [](ModelBuilder& b) {
                      // Centre, then full size: x runs from 1 - 1 to 1 + 1, y from 2 - 0.5 to 2 +
                      // 0.5, z from 3 - 2 to 3 + 2.
                      b.box(0, {1, 2, 3}, {2, 1, 4});
                  },
                  8.0,
                  1e-4,
                  {0, 1.5f, 1},
                  {2, 2.5f, 5}},
            Solid{"turned_box",
                  [](ModelBuilder& b) {
                      // A quarter turn about y swaps the x and z extents, so the 2 m length ends
                      // up along z.
                      b.box(0, {}, {2, 1, 1}, Quat::axisAngle(Vec3::up(), 90));
                  },
                  2.0,
                  1e-4,
                  {-0.5f, -0.5f, -1},
                  {0.5f, 0.5f, 1}},
            Solid{"cylinder",
                  [](ModelBuilder& b) { b.cylinder(0, 1.0f, 2.0f, 16); },
                  polygonArea(1, 16) * 2,
                  1e-3,
                  {-1, -1, -1},
                  {1, 1, 1}},
            Solid{"rod",
                  [](ModelBuilder& b) {
                      // The rod runs from one end point to the other, so its length of 3 lies
                      // along x. Twelve sides divide by four, which lets corners fall on both
                      // cross axes and the bounds reach the full radius.
                      b.rod(0, {0, 0, 0}, {3, 0, 0}, 0.5f, 12);
                  },
                  polygonArea(0.5, 12) * 3,
                  1e-3,
                  {0, -0.5f, -0.5f},
                  {3, 0.5f, 0.5f}},
            Solid{"cone",
                  [](ModelBuilder& b) {
                      // Profile points are (radius, height). This one ends on the axis, which
                      // makes the apex, but starts at radius 1, so the lathe has to close the base
                      // itself. The volume is a third of base times height.
                      b.lathe(0, std::vector<Vec2>{{1, 0}, {0, 3}}, 16);
                  },
                  polygonArea(1, 16) * 3 / 3,
                  1e-3,
                  {-1, 0, -1},
                  {1, 3, 1}},
            // A tyre's section: shoulders, tread and sidewalls, hollow in the middle.
            Solid{"ring",
                  [](ModelBuilder& b) {
                      // The first point is repeated at the end, so the section is a closed loop
                      // and needs no caps. Its volume is the outer prism less the inner one, times
                      // the height of 0.8.
                      b.lathe(
                          0, std::vector<Vec2>{{0.5f, -0.4f}, {1.0f, -0.4f}, {1.0f, 0.4f}, {0.5f, 0.4f}, {0.5f, -0.4f}},
                          24);
                  },
                  (polygonArea(1, 24) - polygonArea(0.5, 24)) * 0.8,
                  1e-3,
                  {-1, -0.4f, -1},
                  {1, 0.4f, 1}},
            // The same, with the profile given the other way round.
            Solid{"reversed_ring",
                  [](ModelBuilder& b) {
                      b.lathe(
                          0, std::vector<Vec2>{{0.5f, -0.4f}, {0.5f, 0.4f}, {1.0f, 0.4f}, {1.0f, -0.4f}, {0.5f, -0.4f}},
                          24);
                  },
                  (polygonArea(1, 24) - polygonArea(0.5, 24)) * 0.8,
                  1e-3,
                  {-1, -0.4f, -1},
                  {1, 0.4f, 1}},
            Solid{"top_down_cylinder",
                  [](ModelBuilder& b) {
                      // The profile runs downwards and neither end is on the axis: the sides must
                      // still face out, and both ends need a cap.
                      b.lathe(0, std::vector<Vec2>{{1, 1}, {1, -1}}, 16);
                  },
                  polygonArea(1, 16) * 2,
                  1e-3,
                  {-1, -1, -1},
                  {1, 1, 1}},
            Solid{"sphere",
                  [](ModelBuilder& b) { b.sphere(0, 2.0f, 24, 16); },
                  4.0 / 3.0 * 3.14159265 * 8.0,
                  1.2,
                  {-2, -2, -2},
                  {2, 2, 2}},
            Solid{"ellipsoid",
                  [](ModelBuilder& b) {
                      // The scales multiply to 2 * 1 * 0.5 = 1, so the volume stays that of the
                      // unit sphere while the bounds change.
                      b.sphere(0, 1.0f, 24, 16, Pose{{}, {}, {2, 1, 0.5f}});
                  },
                  4.0 / 3.0 * 3.14159265,
                  0.15,
                  {-2, -1, -0.5f},
                  {2, 1, 0.5f}},
            Solid{
                "concave_extrusion", [](ModelBuilder& b) { b.extrude(0, kL, 2.0f); }, 8.0, 1e-4, {0, 0, -1}, {2, 3, 1}},
            Solid{"clockwise_extrusion",
                  [](ModelBuilder& b) { b.extrude(0, Outline(kL.rbegin(), kL.rend()), 2.0f); },
                  8.0,
                  1e-4,
                  {0, 0, -1},
                  {2, 3, 1}},
            // A frustum: a 2 x 2 square narrowing to 1 x 1 over a height of 3.
            Solid{"tapered",
                  [](ModelBuilder& b) {
                      // The frustum formula is height / 3 * (A + B + sqrt(A * B)): with ends of 4
                      // and 1 the root is 2, giving 7.
                      b.extrude(0, outlines::roundedRect(2, 2, 0), 3.0f, {}, {0.5f, 0.5f});
                  },
                  (4.0 + 1.0 + 2.0) * 3.0 / 3.0,
                  1e-3,
                  {-1, -1, -1.5f},
                  {1, 1, 1.5f}},
            Solid{"rounded_rect",
                  [](ModelBuilder& b) { b.extrude(0, outlines::roundedRect(2, 1, 0.25f, 4), 1.0f); },
                  2.0 - (4 - 3.14159) * 0.0625,
                  1e-2,
                  {-1, -0.5f, -0.5f},
                  {1, 0.5f, 0.5f}},
            // A mirrored part is still outward.
            Solid{
                "mirrored",
                [](ModelBuilder& b) {
                    // A negative scale on one axis reverses the winding of every triangle. Unless
                    // the builder turns them back, the volume comes out as -8. The x range 0 to 2
                    // becomes -2 to 0.
                    b.extrude(0, kL, 2.0f, Pose{{}, {}, {-1, 1, 1}});
                },
                8.0,
                1e-4,
                {-2, 0, -1},
                {0, 3, 1}},
            Solid{"blob",
                  [](ModelBuilder& b) { b.blob(0, 1.0f, 2, 0.0f, 7); },
                  4.0 / 3.0 * 3.14159265,
                  0.15,
                  {-1, -1, -1},
                  {1, 1, 1},
                  0.06f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelKit, RoundSidesAreSmoothAndCapsStaySharp) {
    ModelBuilder b(1);
    b.cylinder(0, 1.0f, 2.0f, 16);
    const MeshData m = b.build();
    for (const Vertex& v : m.vertices) {
        // Normals here lie either across the axis (y = 0) or along it (y = 1 or -1), so 0.5 tells
        // them apart. Position would not: a rim point belongs to both a side and a cap.
        const bool onCap = std::abs(v.normal.y) > 0.5f;
        if (onCap) {
            // A cap's normal is straight along the axis, even at its rim.
            EXPECT_NEAR(std::abs(v.normal.y), 1.0f, 1e-5f);
        } else {
            // A side's normal points away from the axis through the vertex itself.
            expectNear(v.normal, normalize(Vec3{v.position.x, 0, v.position.z}), 1e-4f);
        }
    }
}

TEST(ModelKit, GentleProfileBendsShareANormalAndSharpOnesSplit) {
    // A profile bending 10 degrees, then 90.
    ModelBuilder b(1, 40.0f);
    // The middle segment is one unit long and leans in by 10 degrees, from (1, 1) to about (0.826,
    // 1.985). Its own outward normal is (c, s), so its y is s, about 0.174.
    const float s = std::sin(10.0f * kDegToRad), c = std::cos(10.0f * kDegToRad);
    b.lathe(0, std::vector<Vec2>{{1, 0}, {1, 1}, {1 - s, 1 + c}, {0, 1 + c}}, 12);
    const MeshData m = b.build();
    // At the 10-degree bend (y = 1) every vertex has the same normal, tilted halfway.
    int atGentle = 0;
    for (const Vertex& v : m.vertices)
        if (std::abs(v.position.y - 1.0f) < 1e-5f && std::abs(v.position.x - 1.0f) < 1e-5f &&
            std::abs(v.position.z) < 1e-5f) {
            // Halfway between the upright side's normal, with y = 0, and the leaning one's at 10
            // degrees is 5 degrees, about 0.087.
            EXPECT_NEAR(v.normal.y, std::sin(5.0f * kDegToRad), 1e-4f);
            ++atGentle;
        }
    EXPECT_EQ(atGentle, 2);  // one for both segments, at each end of the seam
    // At the sharp bend into the flat top, the side keeps its own normal and the top faces up.
    int up = 0, side = 0;
    // Looks only at the seam, where z is 0. The bound on x leaves out the ring's opposite point,
    // at about -0.826, and the centre of the flat top.
    for (const Vertex& v : m.vertices)
        if (std::abs(v.position.y - (1 + c)) < 1e-5f && v.position.x > 0.5f && std::abs(v.position.z) < 1e-5f) {
            if (v.normal.y > 0.99f)
                ++up;
            else if (std::abs(v.normal.y - s) < 1e-4f)
                ++side;
        }
    EXPECT_EQ(up, 2);
    EXPECT_EQ(side, 2);
}

TEST(ModelKit, AProfileThatClosesOnItselfLeavesItsHoleOpen) {
    ModelBuilder b(1);
    b.lathe(0, std::vector<Vec2>{{0.5f, -0.4f}, {1.0f, -0.4f}, {1.0f, 0.4f}, {0.5f, 0.4f}, {0.5f, -0.4f}}, 24);
    const MeshData m = b.build();
    // A cap fanned from the axis would put a vertex at distance 0. The inner wall sits at 0.5
    // itself, so the margin covers rounding.
    for (const Vertex& v : m.vertices) EXPECT_GT(std::hypot(v.position.x, v.position.z), 0.5f - 1e-4f);
}

// If each of the sphere's eight bands kept its own two rings of nine, there would be 144 vertices
// instead of 81.
TEST(ModelKit, SmoothSurfacesShareTheirVerticesAndEdgesKeepTheirOwn) {
    ModelBuilder round(1);
    round.sphere(0, 1.0f, 8, 8);
    // Nine rings of nine (the seam counted twice): each ring once, where two segments meet.
    EXPECT_EQ(round.build().vertices.size(), 81u);
    ModelBuilder square(1);
    square.box(0, {}, {1, 1, 1});
    EXPECT_EQ(square.build().vertices.size(), 24u);  // four a face: its corners' normals differ
}

TEST(ModelKit, EverySlotIsASubMeshInSlotOrder) {
    ModelBuilder b(3);
    // Filled in the order 2, 0, 1, so that sub-meshes laid out in the order of the calls would
    // fail.
    b.box(2, {0, 0, 0}, {1, 1, 1});
    b.cylinder(0, 0.5f, 1, 8, Pose{{5, 0, 0}, {}, {1, 1, 1}});
    b.box(1, {0, 5, 0}, {1, 1, 1});
    const MeshData m = b.build();
    ASSERT_EQ(m.subMeshes.size(), 3u);
    // Each of the 8 sides takes two triangles on the wall and one on each cap, 3 indices apiece:
    // 96.
    EXPECT_EQ(m.subMeshes[0].count, 8u * 4u * 3u);  // sides and two caps
    EXPECT_EQ(m.subMeshes[1].count, 36u);
    EXPECT_EQ(m.subMeshes[2].count, 36u);
    EXPECT_EQ(m.subMeshes[1].first, m.subMeshes[0].count);
    expectNear(m.subMeshes[0].boundsMin, {4.5f, -0.5f, -0.5f}, 1e-4f);
    expectNear(m.subMeshes[1].boundsMin, {-0.5f, 4.5f, -0.5f});
    EXPECT_EQ(b.triangles(), m.indices.size() / 3);
}

TEST(ModelKit, PaletteSlotsShareTheFirstSubMeshWithTheirUvsOnTheirCells) {
    ModelBuilder b(3);
    b.box(0, {0, 0, 0}, {1, 1, 1});
    b.box(1, {0, 5, 0}, {1, 1, 1});
    b.box(2, {5, 0, 0}, {1, 1, 1});
    // One entry per slot: slots 0 and 2 take palette cells 9 and 2 and are merged, while -1 leaves
    // slot 1 a sub-mesh of its own, which comes after the merged one.
    const std::vector<int> cells{9, -1, 2};
    const MeshData m = b.build(cells, 10);
    ASSERT_EQ(m.subMeshes.size(), 2u);
    EXPECT_EQ(m.subMeshes[0].count, 72u);  // slots 0 and 2
    EXPECT_EQ(m.subMeshes[1].count, 36u);
    expectNear(m.subMeshes[1].boundsMin, {-0.5f, 4.5f, -0.5f});
    const Vec2 nine = palette::uvOf(9, 10), two = palette::uvOf(2, 10);
    for (std::uint32_t i = 0; i < m.subMeshes[0].count; ++i) {
        const Vertex& v = m.vertices[m.indices[i]];
        // Slot 2's box spans x from 4.5 to 5.5 and slot 0's from -0.5 to 0.5, so x = 2 separates
        // them. Every vertex of a slot has the same uv, whatever its place on the box.
        EXPECT_EQ(v.uv, v.position.x > 2.0f ? two : nine);
    }
    // The texture shows each colour where its cells' uvs point, over the whole cell.
    const std::vector<Color> colours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1},          {0, 0, 0, 1},
                                     {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0.5f, 0, 1}};
    const Image img = palette::image(colours);
    ASSERT_EQ(img.width, palette::kColumns * palette::kCellTexels);
    ASSERT_EQ(img.height, 2 * palette::kCellTexels);
    for (const int cell : {2, 9}) {
        const Vec2 uv = palette::uvOf(cell, 10);
        const int cx = static_cast<int>(uv.x * static_cast<float>(img.width)),
                  cy = static_cast<int>(uv.y * static_cast<float>(img.height));
        // Samples on both sides of the uv, so that a colour that covers only one texel, or a uv on
        // the border of its cell, is caught.
        for (const auto& [dx, dy] : {std::pair{-2, -2}, std::pair{1, 1}}) {
            const Color c = img.get(cx + dx, cy + dy);
            EXPECT_NEAR(c.g, colours[static_cast<std::size_t>(cell)].g, 0.01f) << cell;
            EXPECT_NEAR(c.b, colours[static_cast<std::size_t>(cell)].b, 0.01f) << cell;
        }
    }
}

TEST(ModelKit, UvsAreMetresOfSurface) {
    ModelBuilder b(1);
    b.box(0, {0, 0, 0}, {4, 2, 1});
    const MeshData m = b.build();
    // Only the +z face is measured. Its width and height differ, so swapped u and v would show.
    float uMax = 0.0f, vMax = 0.0f;
    for (const Vertex& v : m.vertices)
        if (v.normal.z > 0.5f) {
            uMax = std::max(uMax, v.uv.x);
            vMax = std::max(vMax, v.uv.y);
        }
    // The front face is 4 m wide and 2 m tall: a texture at scale 1 repeats once a metre.
    EXPECT_NEAR(uMax, 4.0f, 1e-5f);
    EXPECT_NEAR(vMax, 2.0f, 1e-5f);
}

TEST(ModelKit, BlobsAreLumpyTheSameWayForTheSameSeed) {
    auto radii = [](std::uint32_t seed) {
        ModelBuilder b(1);
        b.blob(0, 1.0f, 1, 0.3f, seed);
        const MeshData m = b.build();
        // Start beyond the radii expected, so that the first vertex replaces both.
        float lo = 10, hi = 0;
        for (const Vertex& v : m.vertices) {
            lo = std::min(lo, length(v.position));
            hi = std::max(hi, length(v.position));
        }
        return std::pair{lo, hi};
    };
    const auto [lo, hi] = radii(3);
    EXPECT_GE(lo, 0.7f - 1e-4f);
    EXPECT_LE(hi, 1.3f + 1e-4f);
    // A perfect sphere would satisfy the two limits above; this asks for real lumps.
    EXPECT_GT(hi - lo, 0.1f);
    // Compared exactly: the same seed must give the very same floats. Only the least and greatest
    // radius are compared, which is enough to tell seed 4 from seed 3.
    EXPECT_EQ(radii(3), std::pair(lo, hi));
    EXPECT_NE(radii(4), std::pair(lo, hi));
}

}  // namespace
}  // namespace furrow

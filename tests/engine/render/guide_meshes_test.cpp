#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/guide_meshes.hpp"
#include "mesh_checks.hpp"

namespace furrow {
namespace {

struct Shape {
    const char* name;
    MeshData (*make)();
};

// Six times the volume a closed mesh wraps, positive when its faces point outwards.
float signedVolume(const MeshData& m) {
    float v = 0.0f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
        v += dot(m.vertices[m.indices[i]].position,
                 cross(m.vertices[m.indices[i + 1]].position, m.vertices[m.indices[i + 2]].position));
    return v;
}

float area(const MeshData& m) {
    float a = 0.0f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 p = m.vertices[m.indices[i]].position;
        a += 0.5f * length(cross(m.vertices[m.indices[i + 1]].position - p, m.vertices[m.indices[i + 2]].position - p));
    }
    return a;
}

class GuideMesh : public ::testing::TestWithParam<Shape> {};

// A triangle wound against its normals vanishes, or, for the rim, shows where it should not.
TEST_P(GuideMesh, FacesAlongItsNormalsAndItsSubMeshesCoverIt) {
    const MeshData m = GetParam().make();
    test::expectFacesAlongNormals(m, GetParam().name);
    std::uint32_t covered = 0;
    for (const SubMesh& sm : m.subMeshes) {
        EXPECT_EQ(sm.first, covered);
        covered += sm.count;
    }
    EXPECT_EQ(covered, m.indices.size());
    for (const Vertex& v : m.vertices) EXPECT_NEAR(length(v.normal), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideMesh,
                         ::testing::Values(Shape{"guideArrow", [] { return meshes::guideArrow(); }},
                                           Shape{"guideArrowRim", [] { return meshes::guideArrowRim(); }},
                                           Shape{"halo", [] { return meshes::ring(kHaloInner); }},
                                           Shape{"fillTrack", [] { return meshes::ring(kFillInner); }},
                                           Shape{"fillArc", [] { return meshes::ring(kFillInner, 1.0f / kFillArcs); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GuideArrow, PointsForwardWithItsTopApartFromTheRest) {
    const MeshData m = meshes::guideArrow();
    EXPECT_NEAR(m.boundsMin.x, -0.5f, 1e-5f);
    EXPECT_NEAR(m.boundsMax.x, 0.5f, 1e-5f);
    EXPECT_NEAR(m.boundsMin.z, -0.5f, 1e-5f);
    EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, 0.3f, 1e-5f);
    // One point of it reaches z = 0.5, on the centre line: the tip.
    int tips = 0;
    for (const Vertex& v : m.vertices)
        if (v.position.z > 0.5f - 1e-5f) {
            EXPECT_NEAR(v.position.x, 0.0f, 1e-5f);
            ++tips;
        }
    EXPECT_GT(tips, 0);
    // The head is wider than the shaft behind it.
    float shaft = 0.0f;
    for (const Vertex& v : m.vertices)
        if (v.position.z < -0.4f) shaft = std::max(shaft, std::abs(v.position.x));
    EXPECT_LT(shaft, 0.3f);
    // Sub-mesh 1, which takes the second material, is the top and nothing else.
    ASSERT_EQ(m.subMeshes.size(), 2u);
    const SubMesh& top = m.subMeshes[1];
    ASSERT_GT(top.count, 0u);
    for (std::uint32_t i = top.first; i < top.first + top.count; ++i) {
        EXPECT_FLOAT_EQ(m.vertices[m.indices[i]].normal.y, 1.0f);
        EXPECT_NEAR(m.vertices[m.indices[i]].position.y, 0.15f, 1e-5f);
    }
    EXPECT_GT(signedVolume(m), 0.0f);
}

// Drawn with only its far side, the rim shows as an outline round the arrow: it must be inside
// out and larger than the arrow by the rim's width on every side.
TEST(GuideArrow, RimIsTheArrowGrownAllRoundAndInsideOut) {
    const MeshData arrow = meshes::guideArrow();
    const MeshData rim = meshes::guideArrowRim(0.1f);
    EXPECT_LT(signedVolume(rim), 0.0f);
    EXPECT_GT(-signedVolume(rim), signedVolume(arrow));
    for (const auto& [lo, hi, rimLo, rimHi] :
         {std::tuple{arrow.boundsMin.x, arrow.boundsMax.x, rim.boundsMin.x, rim.boundsMax.x},
          std::tuple{arrow.boundsMin.y, arrow.boundsMax.y, rim.boundsMin.y, rim.boundsMax.y},
          std::tuple{arrow.boundsMin.z, arrow.boundsMax.z, rim.boundsMin.z, rim.boundsMax.z}}) {
        EXPECT_LE(rimLo, lo - 0.1f + 1e-5f);
        EXPECT_GE(rimHi, hi + 0.1f - 1e-5f);
    }
    // Mitred corners: the rim's edges stay a rim's width from the arrow's, so the tip moves out
    // by the rim over the sine of half its angle and no further.
    EXPECT_NEAR(rim.boundsMax.z, 0.5f + 0.1f * std::sqrt(2.0f), 1e-4f);
}

TEST(FillRing, ItsArcsTurnedInTurnTileTheTrackClockwiseFromAhead) {
    const MeshData arc = meshes::ring(kFillInner, 1.0f / kFillArcs);
    const MeshData track = meshes::ring(kFillInner);
    EXPECT_NEAR(area(arc) * kFillArcs, area(track), area(track) * 1e-3f);
    const float span = 2.0f * kPi / kFillArcs;
    for (const Vertex& v : arc.vertices) {
        EXPECT_FLOAT_EQ(v.position.y, 0.0f);
        const float r = std::hypot(v.position.x, v.position.z);
        EXPECT_GE(r, kFillInner * 0.5f - 1e-5f);
        EXPECT_LE(r, 0.5f + 1e-5f);
        // From +z (ahead) towards +x: clockwise seen from above.
        const float bearing = std::atan2(v.position.x, v.position.z);
        EXPECT_GE(bearing, -1e-5f);
        EXPECT_LE(bearing, span + 1e-5f);
    }
}

TEST(GuideMeshes, EveryMeshLibraryHasThem) {
    const MeshLibrary lib;
    for (const char* name : {"guideArrow", "guideArrowRim", "halo", "fillTrack", "fillArc"})
        EXPECT_NE(lib.find(name), nullptr) << name;
}

}  // namespace
}  // namespace furrow

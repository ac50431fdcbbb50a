#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_culling.hpp"

namespace furrow {
namespace {

struct CullCase {
    const char* what;
    Vec3 centre;
    float radius;
    bool seen;
};

// A camera at the origin looking along +z, 60 degrees tall at 16:9, seeing from 0.3 m to 100 m:
// at 10 m ahead the view is 10.26 m wide each side of centre and 5.77 m high.
TEST(DrawCulling, ASphereIsKeptWhileAnyPartOfItIsInTheView) {
    const auto planes = frustumPlanes(Mat4::perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f) * Mat4::view({}, Quat{}));
    const CullCase cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"just past the near plane", {0, 0, 0.45f}, 0.05f, true},
        {"nearer than the near plane", {0, 0, 0.1f}, 0.05f, false},
        {"behind the camera", {0, 0, -5}, 1.0f, false},
        {"behind the camera, big enough to reach in front", {0, 0, -5}, 6.0f, true},
        {"just short of the far plane", {0, 0, 99}, 0.5f, true},
        {"beyond the far plane", {0, 0, 102}, 1.0f, false},
        {"across the far plane", {0, 0, 100.5f}, 1.0f, true},
        {"past the right edge, reaching in", {11, 0, 10}, 1.0f, true},
        {"past the right edge", {11, 0, 10}, 0.3f, false},
        {"past the left edge", {-11, 0, 10}, 0.3f, false},
        {"above the top edge", {0, 7, 10}, 0.5f, false},
        {"below the bottom edge, reaching in", {0, -6.5f, 10}, 1.0f, true},
    };
    for (const CullCase& c : cases) EXPECT_EQ(visible(planes, {c.centre, c.radius}), c.seen) << c.what;
}

// Culling by a sphere that is too small would drop a tall pole whose top is still in view.
TEST(DrawCulling, AScaledMeshIsBoundedByItsLongestAxis) {
    const MeshLibrary library;
    MeshDraw pole;
    pole.mesh = library.find("box");
    ASSERT_NE(pole.mesh, nullptr);
    pole.model = Mat4::trs({3, 1, 0}, Quat{}, {1, 4, 1});
    ASSERT_TRUE(drawable(pole));
    const Sphere s = worldSphere(pole);
    EXPECT_NEAR(s.centre.x, 3.0f, 1e-5f);
    EXPECT_NEAR(s.centre.y, 1.0f, 1e-5f);
    EXPECT_NEAR(s.centre.z, 0.0f, 1e-5f);
    EXPECT_NEAR(s.radius, 4.0f * std::sqrt(3.0f) * 0.5f, 1e-4f);

    pole.subMesh = 1;
    EXPECT_FALSE(drawable(pole)) << "the box has one sub-mesh";
}

}  // namespace
}  // namespace furrow

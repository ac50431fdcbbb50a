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

struct BoxCase {
    const char* what;
    Mat4 model;
    Vec3 lo, hi;
    BoxSide side;
};

// The same camera as above. A box is turned and scaled by its model, so a model that turns it
// round must be followed: a box 1 m across at x = 9..10 in model space, turned half round about
// y, lies behind the camera.
TEST(DrawCulling, ABoxIsInsideCrossingOrOutsideTheView) {
    const auto planes = frustumPlanes(Mat4::perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f) * Mat4::view({}, Quat{}));
    const Mat4 none = Mat4::translation({});
    const Mat4 aboutFace = Mat4::trs({}, Quat::euler(0, 180, 0), {1, 1, 1});
    const BoxCase cases[] = {
        {"ahead", none, {-1, -1, 9}, {1, 1, 11}, BoxSide::Inside},
        {"across the right edge", none, {9, -1, 9}, {12, 1, 11}, BoxSide::Crossing},
        {"past the right edge", none, {11, -1, 9}, {12, 1, 10}, BoxSide::Outside},
        {"across the near plane", none, {-1, -1, -1}, {1, 1, 1}, BoxSide::Crossing},
        {"behind the camera", none, {-1, -1, -3}, {1, 1, -1}, BoxSide::Outside},
        {"across the far plane", none, {-1, -1, 99}, {1, 1, 101}, BoxSide::Crossing},
        {"turned from ahead to behind", aboutFace, {-1, -1, 9}, {1, 1, 11}, BoxSide::Outside},
        {"turned from behind to ahead", aboutFace, {-1, -1, -11}, {1, 1, -9}, BoxSide::Inside},
        // A box whose corners all lie outside a plane each, but whose middle is in view.
        {"wider than the view", none, {-30, -20, 5}, {30, 20, 6}, BoxSide::Crossing},
        {"stretched into the view", Mat4::trs({}, Quat{}, {20, 1, 1}), {0.5f, -1, 9}, {0.6f, 1, 11}, BoxSide::Crossing},
    };
    for (const BoxCase& c : cases) EXPECT_EQ(boxSide(planes, c.model, c.lo, c.hi), c.side) << c.what;
}

struct ReachCase {
    const char* what;
    Vec3 lo, hi;  // a piece of ground
    bool reached;
};

// A 1 m box whose centre floats 4 m up at (0, 4, 0); the sun comes down at 45 degrees towards +x,
// so the box's shadow lands about 4 m along x from under it. The light's view is a 40 m square.
TEST(DrawCulling, ShadowsReachTheGroundAlongTheLightNotStraightDown) {
    const Vec3 sun = normalize(Vec3{1, -1, 0});
    const Mat4 light = Mat4::orthographic(-20, 20, -20, 20, -100, 100) * Mat4::view({}, Quat::lookRotation(sun));
    const float texel = 2.0f / 1024.0f;
    const ShadowCaster box[] = {lightRectangle(light, {-0.5f, 3.5f, -0.5f}, {0.5f, 4.5f, 0.5f}, 2 * texel)};
    const ReachCase cases[] = {
        {"where the shadow lands", {3.5f, 0, -0.5f}, {4.5f, 0, 0.5f}, true},
        {"a wide cell round it", {2, -1, -2}, {6, 1, 2}, true},
        {"straight under the box", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
        {"beside the shadow", {3.5f, 0, 2}, {4.5f, 0, 3}, false},
        {"past the shadow, away from the sun", {6, 0, -0.5f}, {7, 0, 0.5f}, false},
        // Higher ground meets the light sooner, nearer the box.
        {"a hill between the box and the shadow", {1.5f, 1.5f, -0.5f}, {2.5f, 2.5f, 0.5f}, true},
    };
    for (const ReachCase& c : cases) EXPECT_EQ(underCaster(light, c.lo, c.hi, box), c.reached) << c.what;
    EXPECT_FALSE(underCaster(light, {3.5f, 0, -0.5f}, {4.5f, 0, 0.5f}, {})) << "nothing casts";
}

// The filter of the lit shader reaches past the caster's own texels: the margin covers it.
TEST(DrawCulling, AShadowsReachIsWidenedByTheMargin) {
    const Mat4 light = Mat4::orthographic(-10, 10, -10, 10, -10, 10);  // looking along +z
    const ShadowCaster bare = lightRectangle(light, {0, 0, 0}, {1, 1, 1});
    const ShadowCaster wide = lightRectangle(light, {0, 0, 0}, {1, 1, 1}, 0.05f);
    EXPECT_NEAR(bare.x0, 0.0f, 1e-6f);
    EXPECT_NEAR(bare.x1, 0.1f, 1e-6f);
    EXPECT_NEAR(wide.x1, 0.15f, 1e-6f);
    const Vec3 lo{1.3f, 0, 5}, hi{1.4f, 1, 6};  // 0.3 m past the box, 0.03 in clip space
    EXPECT_FALSE(underCaster(light, lo, hi, std::span(&bare, 1)));
    EXPECT_TRUE(underCaster(light, lo, hi, std::span(&wide, 1)));
}

// The camera at the origin looking along +z as above, 100 m deep; the sun comes down at 45 degrees
// towards +z, its shadows swept 20 m along the light.
TEST(DrawCulling, ACasterIsKeptWhileItsShadowCanFallInTheView) {
    const auto planes = frustumPlanes(Mat4::perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f) * Mat4::view({}, Quat{}));
    const Vec3 travel = normalize(Vec3{0, -1, 1}) * 20.0f;
    const CullCase cases[] = {
        {"in the view", {0, 0, 10}, 0.5f, true},
        {"behind the camera, its shadow thrown forwards into the view", {0, 3, -2}, 0.5f, true},
        {"above the view, its shadow falling into it", {0, 10, 10}, 0.5f, true},
        {"behind the camera, its shadow ending short of the view", {0, 5, -20}, 0.5f, false},
        {"ahead but far to the side", {40, 0, 20}, 1.0f, false},
        {"beyond the far plane, its shadow thrown further away", {0, 0, 105}, 1.0f, false},
        {"below the view, its shadow going further down", {0, -15, 10}, 1.0f, false},
    };
    for (const CullCase& c : cases)
        EXPECT_EQ(shadowReachesView(planes, {c.centre, c.radius}, travel), c.seen) << c.what;
}

}  // namespace
}  // namespace furrow

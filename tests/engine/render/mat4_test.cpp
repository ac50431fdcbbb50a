/*
 * Checks matrices by sending points and directions through them and comparing the results with
 * vector and quaternion arithmetic, or with signs and ranges that geometry dictates. It covers the
 * camera's projection, the order of scale, turn and shift, normals under uneven scale, and
 * mirroring.
 */
#include <gtest/gtest.h>

#include "engine/render/mat4.hpp"

namespace furrow {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mat4, CameraSeesWhatIsAheadRightAndUpWhereTheyShouldBe) {
    const Vec3 eye{3, 2, -5};
    const Quat turn = Quat::euler(0, 90, 0);  // looking along +x
    const Mat4 vp = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000) * Mat4::view(eye, turn);
    const Vec3 ahead = vp.project(eye + turn * Vec3{0, 0, 10});
    expectNear({ahead.x, ahead.y, 0}, {0, 0, 0});
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(vp.project(eye + turn * Vec3{1, 0, 10}).x, 0.0f);  // camera's right is screen right
    EXPECT_GT(vp.project(eye + turn * Vec3{0, 1, 10}).y, 0.0f);
    // Depth runs from -1 on the near plane, 0.3 ahead, to 1 on the far plane, 1000 ahead.
    EXPECT_NEAR(vp.project(eye + turn * Vec3{0, 0, 0.3f}).z, -1.0f, 1e-3f);
    EXPECT_NEAR(vp.project(eye + turn * Vec3{0, 0, 1000}).z, 1.0f, 1e-3f);
    // The top edge of the view is half the field of view up.
    const float t = std::tan(30.0f * kDegToRad);
    EXPECT_NEAR(vp.project(eye + turn * Vec3{0, 10 * t, 10}).y, 1.0f, 1e-4f);
}

TEST(Mat4, TrsMatchesTransformingByHand) {
    const Vec3 t{1, 2, 3}, s{2, 0.5f, 4};
    const Quat q = Quat::euler(20, 30, 40);
    const Mat4 m = Mat4::trs(t, q, s);
    const Vec3 p{0.3f, -1, 2};
    // Scale comes first, then turn, then shift: p is (0.6, -0.5, 8) when q turns it.
    expectNear(m.transformPoint(p), t + q * Vec3{p.x * s.x, p.y * s.y, p.z * s.z});
    expectNear((Mat4::translation(t) * Mat4::rotation(q) * Mat4::scale(s)).transformPoint(p), m.transformPoint(p));
}

TEST(Mat4, NormalsStayPerpendicularUnderUnevenScale) {
    const Mat4 m = Mat4::trs({}, Quat::euler(0, 45, 0), {4, 1, 1});
    // A surface along the direction (1, 1, 0) with normal (1, -1, 0).
    const Vec3 tangent = m.transformDirection({1, 1, 0});
    const auto n = m.normalMatrix();
    // Before the turn the tangent is (4, 1, 0). A normal scaled likewise, (4, -1, 0), would give a
    // dot of 15, where (1/4, -1, 0) gives 0. n is stored by columns, and the third drops out
    // because z is 0.
    const Vec3 normal{n[0] * 1 + n[3] * -1, n[1] * 1 + n[4] * -1, n[2] * 1 + n[5] * -1};
    EXPECT_NEAR(dot(tangent, normal), 0.0f, 1e-4f);
    EXPECT_GT(length(normal), 0.0f);
}

TEST(Mat4, MirroringShowsInTheDeterminant) {
    EXPECT_GT(Mat4::trs({}, Quat::euler(10, 20, 30), {1, 2, 3}).det3(), 0.0f);
    EXPECT_LT(Mat4::trs({}, Quat::euler(10, 20, 30), {-1, 2, 3}).det3(), 0.0f);
}

}  // namespace
}  // namespace furrow

#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/chase_camera.hpp"
#include "physics_fixture.hpp"

namespace furrow {
namespace {

Pose facing(Vec3 at, float yawDegrees) { return {at, Quat::axisAngle(Vec3::up(), yawDegrees)}; }

TEST(ChaseCamera, SettlesBehindAndAboveTheTargetLookingAtIt) {
    const ChaseCameraSettings s;
    const Pose target = facing({10, 0, 10}, 90);  // heading +x
    Pose cam{{40, 20, -30}, {}};
    for (int i = 0; i < 600; ++i) cam = chaseCameraStep(cam, target, s, 1.0f / 60.0f, {});
    EXPECT_NEAR(cam.position.x, 10.0f - s.distance, 1e-3f);
    EXPECT_NEAR(cam.position.y, s.height, 1e-3f);
    EXPECT_NEAR(cam.position.z, 10.0f, 1e-3f);
    const Vec3 look = cam.rotation * Vec3::forward();
    const Vec3 wanted = normalize(target.position + Vec3::up() * s.lookHeight - cam.position);
    EXPECT_NEAR(dot(look, wanted), 1.0f, 1e-4f);
}

TEST(ChaseCamera, FollowsAtTheSameRateWhateverTheFrameTime) {
    const ChaseCameraSettings s;
    const Pose target = facing({0, 0, 0}, 0);
    const Pose start{{15, 3, 4}, {}};
    Pose fine = start;
    for (int i = 0; i < 6; ++i) fine = chaseCameraStep(fine, target, s, 0.1f / 6.0f, {});
    const Pose coarse = chaseCameraStep(start, target, s, 0.1f, {});
    EXPECT_NEAR(distance(fine.position, coarse.position), 0.0f, 1e-4f);
    // And it moves only part of the way in one frame: smooth, not a jump.
    EXPECT_GT(distance(coarse.position, chasePlace(target, s, {})), 1.0f);
}

TEST(ChaseCamera, NeverGoesBelowTheGround) {
    ChaseCameraSettings s;
    s.height = 1.0f;
    const GroundProbe hill = [](Vec3 p) -> std::optional<float> { return p.z < -3.0f ? 6.0f : 0.0f; };
    const Pose target = facing({0, 0, 0}, 0);  // the camera wants to be up the hill behind
    Pose cam{{0, 1, 5}, {}};
    for (int i = 0; i < 300; ++i) {
        cam = chaseCameraStep(cam, target, s, 1.0f / 60.0f, hill);
        ASSERT_GE(cam.position.y, *hill(cam.position) + s.clearance - 1e-5f) << "frame " << i;
    }
    EXPECT_NEAR(cam.position.y, 6.0f + s.clearance, 1e-4f);
}

TEST(ChaseCamera, TargetPointingStraightUpKeepsTheCameraOnItsSide) {
    const ChaseCameraSettings s;
    const Pose upright{{0, 0, 0}, Quat::axisAngle(Vec3::right(), -90)};
    const Vec3 p = chasePlace(upright, s, {5, 0, 0});
    EXPECT_NEAR(p.x, s.distance, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(ChaseCamera, BehaviourProbesTheGroundThroughThePhysics) {
    test::PhysicsWorld w;
    w.object("Bank", {0, 4, -10}, {test::boxCollider({20, 8, 10})});  // top at 8, behind the target
    SceneObject target = w.t.create("Tractor1");
    target.components()->chaseCameraConfig = ChaseCameraConfigData{10.0f, 2.0f};
    SceneObject cam = w.t.create("VehicleCamera");
    auto& chase = w.t.add<ChaseCamera>(cam, w.physics, w.t.world(), target);
    w.t.startScene();
    w.t.frames(10);
    EXPECT_FLOAT_EQ(chase.settings().distance, 10.0f);
    EXPECT_NEAR(cam.transform().position().z, -10.0f, 1e-3f);
    EXPECT_NEAR(cam.transform().position().y, 8.0f + chase.settings().clearance, 1e-3f);
}

TEST(ChaseCamera, FollowsTheTargetItsObjectsChaseCameraDataNames) {
    test::PhysicsWorld w;
    SceneObject built = w.t.create("Car[0]");
    built.transform().setPosition({-50, 0, 0});
    SceneObject inPlay = w.t.create("Car[1]");
    inPlay.transform().setPosition({50, 0, 0});
    SceneObject cam = w.t.create("Camera1");
    cam.components()->chaseCamera = ChaseCameraData{inPlay};
    const ChaseCameraSettings s{8.0f, 5.0f, 1.0f, 4.0f, 0.5f};
    w.t.add<ChaseCamera>(cam, w.physics, w.t.world(), built, s);
    w.t.startScene();
    w.t.frame();
    // Placed at once behind the named target (facing +z), not the one it was built with.
    EXPECT_NEAR(cam.transform().position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(cam.transform().position().z, -s.distance, 1e-3f);

    // Turned to the other tractor, it closes on that one.
    ChaseCameraTarget(cam).setTarget(built);
    w.t.seconds(5.0);
    EXPECT_NEAR(cam.transform().position().x, -50.0f, 1e-2f);

    // Data naming no target: the camera stays where it is.
    ChaseCameraTarget(cam).setTarget({});
    const Vec3 before = cam.transform().position();
    w.t.frames(30);
    EXPECT_EQ(cam.transform().position(), before);
}

TEST(OrbitCamera, CirclesItsTargetAtItsDistanceAndHeight) {
    const Pose target = facing({3, 1, 3}, 0);
    for (float angle : {0.0f, 90.0f, 200.0f}) {
        const Pose p = orbitCameraPose(target, 12, 5, angle, {});
        EXPECT_NEAR(p.position.y, 6.0f, 1e-4f);
        EXPECT_NEAR(length(Vec3{p.position.x - 3, 0, p.position.z - 3}), 12.0f, 1e-3f);
        EXPECT_NEAR(dot(p.rotation * Vec3::forward(), normalize(target.position - p.position)), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace furrow

#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/chase_camera.hpp"
#include "handling_track.hpp"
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
    w.object("Bank", {0, 1, -10}, {test::boxCollider({20, 2, 4})});  // top at 2, behind the target
    SceneObject target = w.t.create("Tractor1");
    target.components()->chaseCameraConfig = ChaseCameraConfigData{10.0f, 2.0f};
    SceneObject cam = w.t.create("VehicleCamera");
    auto& chase = w.t.add<ChaseCamera>(cam, w.physics, w.t.world(), target);
    w.t.startScene();
    w.t.frames(10);
    EXPECT_FLOAT_EQ(chase.settings().distance, 10.0f);
    EXPECT_NEAR(cam.transform().position().z, -10.0f, 1e-3f);
    EXPECT_NEAR(cam.transform().position().y, 2.0f + chase.settings().clearance, 1e-3f);
}

TEST(ChaseCamera, ComesInFrontOfAWallThatHidesTheTargetAndBackWhenItIsGone) {
    test::PhysicsWorld w;
    SceneObject wall = w.object("Wall", {0, 4, -6}, {test::boxCollider({20, 8, 1})});  // between, 6 m behind
    SceneObject target = w.t.create("Tractor1");
    SceneObject cam = w.t.create("VehicleCamera");
    const ChaseCameraSettings s{10.0f, 3.0f, 1.0f, 4.0f, 0.5f};
    w.t.add<ChaseCamera>(cam, w.physics, w.t.world(), target, s);
    w.t.startScene();
    for (int i = 0; i < 120; ++i) {
        w.t.frame();
        ASSERT_GT(cam.transform().position().z, -5.5f) << "frame " << i;  // never in or behind the wall
    }
    EXPECT_LT(cam.transform().position().z, -4.0f);  // as far out as the wall lets it

    wall.setActive(false);
    w.t.seconds(3.0);
    EXPECT_NEAR(cam.transform().position().z, -s.distance, 0.05f);
    EXPECT_NEAR(cam.transform().position().y, s.height, 0.05f);
}

TEST(ChaseCamera, ProbesSeeFixedGeometryAndLookThroughBodiesAndWhatRidesOnThem) {
    test::PhysicsWorld w;
    w.ground(0.0f);
    SceneObject load = w.object("Cargo", {0, 1, -3}, {test::boxCollider({2, 2, 2})}, test::PhysicsWorld::dynamic(150));
    w.object("Rail", {0, 0, -2}, {test::boxCollider({2, 1, 0.2f})}, std::nullopt, load);  // rides on the load
    SceneObject wall = w.object("Wall", {0, 2, -8}, {test::boxCollider({4, 4, 1})});
    const SightProbe sight = physicsSight(w.physics, w.t.world());
    const GroundProbe ground = physicsGround(w.physics, w.t.world(), 10.0f);
    const Vec3 eye{0, 1, 0};

    // The wall's near face, past the load and its rail; the ground under the load; the wall's top.
    const auto blocked = sight(eye, {0, 1, -12});
    ASSERT_TRUE(blocked.has_value());
    EXPECT_NEAR(*blocked, 7.5f, 1e-3f);
    EXPECT_NEAR(ground({0, 5, -3}).value_or(-1.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(ground({0, 5, -8}).value_or(-1.0f), 4.0f, 1e-3f);

    wall.setActive(false);
    EXPECT_FALSE(sight(eye, {0, 1, -12}).has_value());
    EXPECT_FALSE(sight(eye, eye).has_value());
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

TEST(ChaseCamera, WithNothingDrawnStaysWhereItWasPlacedAndFollowsOnceDrawn) {
    test::PhysicsWorld w;
    SceneObject target = w.t.create("Tractor1");
    SceneObject cam = w.t.create("VehicleCamera");
    w.t.add<ChaseCamera>(cam, w.physics, w.t.world(), target, ChaseCameraSettings{8.0f, 5.0f, 1.0f, 4.0f, 0.5f});
    w.t.engine.setDrawn(false);
    w.t.startScene();
    w.t.frame();
    const Vec3 placed = cam.transform().position();
    EXPECT_NEAR(placed.z, -8.0f, 1e-3f);
    target.transform().setPosition({30, 0, 0});
    w.t.frames(30);
    EXPECT_EQ(cam.transform().position(), placed);

    w.t.engine.setDrawn(true);
    w.t.seconds(5.0);
    EXPECT_NEAR(cam.transform().position().x, 30.0f, 1e-2f);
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

// A tractor on a track, followed by a chase camera frame by frame through the engine.
struct Chase : test::HandlingTrack {
    Chase(const std::function<float(float, float)>& ground, Vec3 start, const ChaseCameraSettings& s,
          float yawDegrees = 0.0f)
        : HandlingTrack(VehicleDesign::tractor(), ground, start, yawDegrees), settings(s) {
        camera = t.create("VehicleCamera");
        t.add<ChaseCamera>(camera, physics, t.world(), chassis, s);
    }
    void frame(const DriveInput& in) {
        vehicle.setInput(in);
        t.frame();
    }
    void frames(const DriveInput& in, int n) {
        for (int i = 0; i < n; ++i) frame(in);
    }
    [[nodiscard]] Vec3 cameraAt() const { return camera.transform().position(); }
    [[nodiscard]] Vec3 view() const { return camera.transform().forward(); }
    // Degrees about the vertical from one direction to another, positive towards the right.
    [[nodiscard]] static float yawBetween(Vec3 from, Vec3 to) {
        return std::remainder(std::atan2(to.x, to.z) - std::atan2(from.x, from.z), 2.0f * kPi) * kRadToDeg;
    }

    ChaseCameraSettings settings;
    SceneObject camera;
};

const std::function<float(float, float)> kFlat = [](float, float) { return 0.0f; };

TEST(ChaseCameraDriving, StaysAboveTheHillBehindWhileDrivingDownIt) {
    const auto hill = test::HandlingTrack::slope(18.0f);
    Chase c(hill, {0, 0, 150}, {8.0f, 1.5f, 1.0f, 4.0f, 0.5f, 4.0f}, 180.0f);  // low, so the hill reaches it
    int kept = 0;
    for (int i = 0; i < 1200; ++i) {
        c.frame({1, 0.6f * std::sin(static_cast<float>(i) / 50.0f), 0, false});
        const Vec3 p = c.cameraAt();
        ASSERT_GE(p.y, hill(p.x, p.z) + c.settings.clearance - 0.05f) << "frame " << i;
        const Vec3 offset = p - c.position();
        const bool lifted = offset.y > c.settings.height + 0.5f;
        const bool pulledIn = std::hypot(offset.x, offset.z) < c.settings.distance - 1.0f;
        kept += lifted || pulledIn ? 1 : 0;
    }
    EXPECT_LT(c.position().z, 50.0f);
    EXPECT_GT(kept, 400);  // the hill was in the way much of the time
}

TEST(ChaseCameraDriving, MovesSmoothlyAtAConstantSpeedStraightAndInATurn) {
    Chase c(kFlat, {0, 0, -250}, {8.0f, 5.0f, 1.2f, 4.0f, 0.5f, 5.0f});
    c.frames({1, 0, 0, false}, 300);  // at top speed
    Vec3 was = c.cameraAt();
    Vec3 looked = c.view();
    float fastest = 0.0f;
    float swing = 0.0f;
    for (int i = 0; i < 400; ++i) {
        c.frame({1, i < 100 ? 0.0f : 0.5f, 0, false});
        fastest = std::max(fastest, distance(c.cameraAt(), was));
        swing = std::max(swing, std::acos(std::min(dot(c.view(), looked), 1.0f)) * kRadToDeg);
        was = c.cameraAt();
        looked = c.view();
    }
    // The tractor covers 0.18 m in a physics step, and a frame has at most one.
    EXPECT_LT(fastest, 0.25f);
    EXPECT_LT(swing, 1.5f);
}

TEST(ChaseCameraDriving, LooksIntoATurnAndSettlesBehindTheHeadingOutOfIt) {
    Chase c(kFlat, {0, 0, -100}, {8.0f, 5.0f, 1.2f, 4.0f, 0.5f, 5.0f});
    c.frames({1, 0, 0, false}, 120);
    for (int i = 0; i < 240; ++i) c.frame({c.speed() < 5.0f ? 1.0f : 0.0f, 1.0f, 0, false});
    // Turning right: the camera looks to the right of the tractor.
    EXPECT_GT(Chase::yawBetween(c.position() - c.cameraAt(), c.view()), 5.0f);

    c.frames({1, 0, 0, false}, 240);
    const Vec3 back = c.cameraAt() - c.position();
    EXPECT_LT(std::fabs(Chase::yawBetween(-c.chassis.transform().forward(), back)), 2.0f);
    EXPECT_NEAR(std::hypot(back.x, back.z), c.settings.distance, 0.1f);
}

// The hitched rig: a car on a tow bar behind the tractor, followed as the tow mission's camera
// is, through the target of its orbit camera data.
TEST(ChaseCameraDriving, FramesATowRigFromBehindWithTheWayAheadInView) {
    Chase c(kFlat, {0, 0, -200}, {});
    constexpr Vec3 kHitch{0, 0, -2.2f};
    constexpr Vec3 kHook{0, 0, 2.5f};
    SceneObject car = c.t.create("JoinCars[0]");
    car.transform().setPosition(c.position() + Vec3{0, 0.3f, kHitch.z - kHook.z});
    const VehicleRig carRig = rigVehicle(c.t.world(), car, VehicleDesign::car());
    RaycastVehicle towed(VehicleDesign::car());
    towed.attach(c.physics, car, carRig.wheels);
    (void)c.physics.addJoint({c.chassis, car, kHitch, kHook});

    const ChaseCameraSettings rig{16.0f, 7.0f, 1.5f, 3.0f, 0.5f, 8.0f};
    SceneObject view = c.t.create("CameraView");
    view.components()->orbitCamera = OrbitCameraData{c.chassis.transform(), 16.0f, 7.0f};
    c.t.add<ChaseCamera>(view, c.physics, c.t.world(), SceneObject{}, rig);
    c.frames({1, 0, 0, false}, 300);
    c.frames({1, 0.5f, 0, false}, 120);
    c.frames({1, 0, 0, false}, 300);

    const Vec3 back = view.transform().position() - c.position();
    EXPECT_LT(std::fabs(Chase::yawBetween(-c.chassis.transform().forward(), back)), 5.0f);
    // At its distance: nothing of the rig pulls it in.
    EXPECT_NEAR(std::hypot(back.x, back.z), rig.distance, 0.5f);
    const Vec3 toCar = car.transform().position() - view.transform().position();
    EXPECT_GT(dot(normalize(toCar), view.transform().forward()), std::cos(25.0f * kDegToRad));
    // The way ahead is in the picture: the ground 20 m in front of the tractor.
    const Vec3 ahead = c.position() + c.chassis.transform().forward() * 20.0f - Vec3::up() * c.position().y;
    EXPECT_GT(dot(normalize(ahead - view.transform().position()), view.transform().forward()),
              std::cos(25.0f * kDegToRad));
}

}  // namespace
}  // namespace furrow

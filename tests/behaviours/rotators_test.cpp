#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/rotate.hpp"
#include "behaviours/rotate_car.hpp"
#include "behaviours/rotation.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Heading of a horizontal direction, in degrees, positive turning +z towards +x.
float heading(Vec3 v) { return std::atan2(v.x, v.z) * kRadToDeg; }

// Angle travelled about `centre` from the +z side, in the same sense.
float bearingFrom(Vec3 centre, Vec3 p) { return heading(p - centre); }

void runFrames(test::TestWorld& t, int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) t.engine.frame(frameSeconds);
}

struct RateCase {
    double fps;
    float timeScale;
    float rotateDegreesPerSecond;    // Rotate: 0.5 per frame, whatever the time scale
    float rotationDegreesPerSecond;  // Rotation: 25 per second of game time
};

class RotatorRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(RotatorRates, PerFrameAndPerSecondRotatorsOverOneSecond) {
    const RateCase c = GetParam();
    test::TestWorld t;
    SceneObject hub = t.create("target");
    hub.transform().setPosition({3, 0, 3});
    SceneObject satellite = t.create("Satellite");
    satellite.transform().setPosition({3, 1, 13});
    t.add<Rotate>(satellite).target = hub;

    SceneObject ambulance = t.create("Ambulance");
    ambulance.transform().setPosition({-5, 0, 0});
    SceneObject circler = t.create("Circler");
    circler.transform().setPosition({-5, 0, 10});
    t.add<Rotation>(circler).Ambulance = ambulance;

    SceneObject spinner = t.create("Spinner");
    spinner.transform().setPosition({7, 0, -2});
    t.add<RotateCar>(spinner);

    t.startScene();
    t.engine.setTimeScale(c.timeScale);
    runFrames(t, static_cast<int>(c.fps), 1.0 / c.fps);

    // Rotate: moved around the target at its distance, its height kept, turned by the same angle.
    EXPECT_NEAR(bearingFrom(hub.transform().position(), satellite.transform().position()), c.rotateDegreesPerSecond,
                1e-2f);
    EXPECT_NEAR(distance(satellite.transform().position(), {3, 1, 3}), 10.0f, 1e-3f);
    EXPECT_NEAR(heading(satellite.transform().forward()), c.rotateDegreesPerSecond, 1e-2f);

    // Rotation: circled the ambulance and faces it.
    const Vec3 p = circler.transform().position();
    EXPECT_NEAR(bearingFrom(ambulance.transform().position(), p), c.rotationDegreesPerSecond, 1e-2f);
    EXPECT_NEAR(distance(p, ambulance.transform().position()), 10.0f, 1e-3f);
    const Vec3 toAmbulance = normalize(ambulance.transform().position() - p);
    EXPECT_GT(dot(circler.transform().forward(), toAmbulance), 0.9999f);

    // RotateCar: turned on the spot by one degree a frame.
    EXPECT_NEAR(heading(spinner.transform().forward()), static_cast<float>(c.fps), 1e-2f);
    EXPECT_EQ(spinner.transform().position(), (Vec3{7, 0, -2}));
}

INSTANTIATE_TEST_SUITE_P(Rates, RotatorRates,
                         ::testing::Values(RateCase{60.0, 1.0f, 30.0f, 25.0f}, RateCase{30.0, 1.0f, 15.0f, 25.0f},
                                           // Paused: the per-frame ones go on, the timed one all but stops.
                                           RateCase{60.0, 0.0001f, 30.0f, 0.0025f}));

TEST(Rotation, DoesNothingWithoutAnAmbulance) {
    test::TestWorld t;
    SceneObject ambulance = t.create("Ambulance");
    ambulance.transform().setPosition({0, 0, 5});
    SceneObject unset = t.create("Unset");
    unset.transform().setPosition({1, 0, 0});
    t.add<Rotation>(unset);
    SceneObject orphan = t.create("Orphan");
    orphan.transform().setPosition({2, 0, 0});
    t.add<Rotation>(orphan).Ambulance = ambulance;
    t.startScene();
    ambulance.destroy();
    t.frame();
    // The destroyed one went at the end of that frame, after one turn; from now on nothing moves.
    const Vec3 before = orphan.transform().position();
    const Quat turned = orphan.transform().rotation();
    t.frames(30);
    EXPECT_EQ(orphan.transform().position(), before);
    EXPECT_EQ(orphan.transform().rotation(), turned);
    EXPECT_EQ(unset.transform().position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(unset.transform().rotation(), Quat::identity());
}

}  // namespace
}  // namespace furrow

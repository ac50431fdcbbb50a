#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/vehicle/handling.hpp"
#include "engine/vehicle/raycast_vehicle.hpp"
#include "engine/vehicle/vehicle_rig.hpp"
#include "test_world.hpp"

namespace furrow::test {

// One vehicle on a 600 m square of ground in its own headless physics world, stepped one fixed
// physics step at a time with the input it is handed. The ground is a height field, as the
// farm's is: its rays are exact, where a very large box's are not.
struct HandlingTrack {
    static constexpr float kStep = 0.02f;
    static constexpr float kHalfSize = 300.0f;

    // Ground of the given height at each point; the vehicle starts above `start`, turned
    // `yawDegrees` from +z towards +x, and settles on its wheels.
    HandlingTrack(const VehicleDesign& design, const std::function<float(float x, float z)>& ground, Vec3 start,
                  float yawDegrees = 0.0f)
        : vehicle(design) {
        t.engine.setPhysics(physics);
        HeightField field;
        field.columns = field.rows = 301;
        field.cellSize = 2.0f * kHalfSize / 300.0f;
        for (int r = 0; r < field.rows; ++r)
            for (int c = 0; c < field.columns; ++c)
                field.heights.push_back(ground(static_cast<float>(c) * field.cellSize - kHalfSize,
                                               static_cast<float>(r) * field.cellSize - kHalfSize));
        (void)physics.shapes().addHeightField("track", std::move(field));
        SceneObject land = t.create("Ground");
        land.transform().setPosition({-kHalfSize, 0, -kHalfSize});
        ColliderData c;
        c.shape = ColliderShape::HeightField;
        c.mesh = "track";
        land.components()->colliders = {c};
        chassis = t.create("Tractor1");
        chassis.transform().setPosition({start.x, ground(start.x, start.z) + 1.2f, start.z});
        chassis.transform().setRotation(Quat::axisAngle(Vec3::up(), yawDegrees));
        const VehicleRig rig = rigVehicle(t.world(), chassis, design);
        vehicle.attach(physics, chassis, rig.wheels);
        t.startScene();
        steps({0, 0, 1, false}, 50);
    }
    // Flat ground, or ground rising towards +z at `slopeDegrees`.
    explicit HandlingTrack(const VehicleDesign& design, float slopeDegrees = 0.0f, Vec3 start = {0, 0, -250},
                           float yawDegrees = 0.0f)
        : HandlingTrack(design, slope(slopeDegrees), start, yawDegrees) {}

    static std::function<float(float, float)> slope(float degrees) {
        const float rise = std::tan(degrees * kDegToRad);
        return [rise](float, float z) { return rise * z; };
    }

    void step(const DriveInput& in) {
        contacts.clear();
        vehicle.setInput(in);
        physics.step(t.world(), kStep, contacts);
    }
    void steps(const DriveInput& in, int n) {
        for (int i = 0; i < n; ++i) step(in);
    }
    // Throttle on below `speed` and off above it, as a careful driver holds a speed.
    void cruise(float speed, float steer, int n = 1) {
        for (int i = 0; i < n; ++i) step({vehicle.forwardSpeed() < speed ? 1.0f : 0.0f, steer, 0.0f, false});
    }
    // Steps holding `in` until the vehicle stands still; the distance it covered on the way.
    float distanceToStop(const DriveInput& in) {
        const Vec3 from = position();
        for (int i = 0; i < 3000 && std::fabs(vehicle.forwardSpeed()) > 0.05f; ++i) step(in);
        return distance(position(), from);
    }

    [[nodiscard]] float speed() const { return vehicle.forwardSpeed(); }
    [[nodiscard]] Vec3 position() const { return chassis.transform().position(); }
    [[nodiscard]] Vec3 up() const { return chassis.transform().up(); }
    // Radians about the vertical, from +z towards +x.
    [[nodiscard]] float heading() const {
        const Vec3 f = chassis.transform().forward();
        return std::atan2(f.x, f.z);
    }
    // Radians turned in one step that started at `before`.
    [[nodiscard]] float turnedSince(float before) const { return std::remainder(heading() - before, 2.0f * kPi); }

    BulletPhysics physics;  // first: it outlives the scene
    TestWorld t;
    SceneObject chassis;
    RaycastVehicle vehicle;
    std::vector<ContactEvent> contacts;
};

// Drives the manoeuvre behind each figure of the handling table, each from a fresh track.
inline HandlingFigures measureHandling(const VehicleDesign& design) {
    constexpr DriveInput kAhead{1, 0, 0, false};
    constexpr float kStep = HandlingTrack::kStep;
    HandlingFigures f{};
    auto set = [&f](Figure which, float value) { f[static_cast<std::size_t>(which)] = value; };
    auto stepsUntil = [](const std::vector<float>& trace, float atLeast) {
        const auto it = std::find_if(trace.begin(), trace.end(), [&](float v) { return v >= atLeast; });
        return static_cast<float>(it - trace.begin() + 1) * kStep;
    };
    {
        HandlingTrack track(design);
        std::vector<float> speeds;
        for (int i = 0; i < 750; ++i) {
            track.step(kAhead);
            speeds.push_back(track.speed());
        }
        const float top = *std::max_element(speeds.begin(), speeds.end());
        set(Figure::TopSpeed, top);
        set(Figure::ZeroToTop, stepsUntil(speeds, 0.95f * top));
        set(Figure::StoppingDistance, track.distanceToStop({0, 0, 1, false}));
    }
    {
        HandlingTrack track(design);
        track.steps(kAhead, 750);
        set(Figure::CoastDistance, track.distanceToStop({}));
    }
    {
        // Once the circle has settled: the path's length over the angle turned along it.
        HandlingTrack track(design);
        track.cruise(3.0f, 0.0f, 200);
        track.cruise(3.0f, 1.0f, 150);
        float length = 0.0f;
        float turned = 0.0f;
        for (int i = 0; i < 300; ++i) {
            const Vec3 p = track.position();
            const float h = track.heading();
            track.cruise(3.0f, 1.0f);
            length += distance(track.position(), p);
            turned += std::fabs(track.turnedSince(h));
        }
        set(Figure::TurningRadius, length / turned);
    }
    {
        HandlingTrack track(design);
        track.cruise(5.0f, 0.0f, 200);
        std::vector<float> rates;
        for (int i = 0; i < 100; ++i) {
            const float h = track.heading();
            track.cruise(5.0f, 1.0f);
            rates.push_back(std::fabs(track.turnedSince(h)) / kStep);
        }
        set(Figure::SteerResponse, stepsUntil(rates, 0.63f * rates.back()));
    }
    {
        HandlingTrack track(design);
        const Vec3 from = track.position();
        track.steps({-1, 0, 0, false}, 100);
        set(Figure::ReverseIn2s, distance(track.position(), from));
        track.steps({-1, 0, 0, false}, 400);
        set(Figure::ReverseSpeed, -track.speed());
    }
    return f;
}

}  // namespace furrow::test

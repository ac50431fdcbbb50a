#pragma once

#include <functional>
#include <optional>

#include "engine/core/physics_backend.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

struct Pose {
    Vec3 position;
    Quat rotation;
};

struct ChaseCameraSettings {
    float distance = 8.0f;  // behind the target, along the ground
    float height = 5.0f;    // above the target
    float lookHeight = 1.0f;  // the point looked at, above the target
    float follow = 4.0f;      // how fast the camera closes on its place, per second
    float clearance = 0.5f;   // kept above the ground under the camera
};

// Height of the ground under a point, if there is any.
using GroundProbe = std::function<std::optional<float>(Vec3)>;

// Where a chase camera wants to be: behind the target's heading and above it.
[[nodiscard]] Vec3 chasePlace(const Pose& target, const ChaseCameraSettings& s, Vec3 fallbackBack);

// One frame of a chase camera: it closes on its place at a rate independent of the frame
// time, never sinks under the ground, and looks at the target.
[[nodiscard]] Pose chaseCameraStep(const Pose& camera, const Pose& target, const ChaseCameraSettings& s, float dt,
                                   const GroundProbe& ground);

// A camera circling its target at a distance and height; `angle` in degrees about the vertical.
[[nodiscard]] Pose orbitCameraPose(const Pose& target, float distance, float height, float angle,
                                   const GroundProbe& ground, float clearance = 0.5f);

// A ground probe that casts a ray straight down through the physics, from above the point.
[[nodiscard]] GroundProbe physicsGround(PhysicsBackend& physics, World& world, float from = 50.0f);

// The vehicle package's chase camera on a camera object: it follows `target`, or the target of
// its object's chase camera data when it carries that, placed at once on its first frame, with
// the distance and height of the target's camera configuration, if it has one.
class ChaseCamera final : public Behaviour {
public:
    ChaseCamera(PhysicsBackend& physics, World& world, SceneObject target, ChaseCameraSettings settings = {});
    [[nodiscard]] std::string_view className() const override { return "ChaseCamera"; }
    void start() override;
    void lateUpdate() override;

    [[nodiscard]] const ChaseCameraSettings& settings() const { return m_settings; }

private:
    [[nodiscard]] SceneObject currentTarget() const;
    void refreshSettings(SceneObject target);

    GroundProbe m_ground;
    SceneObject m_target;
    ChaseCameraSettings m_settings;
};

// The orbit camera: follows the look-at target of its object's orbit camera data, circling it
// slowly.
class OrbitCameraFollow final : public Behaviour {
public:
    OrbitCameraFollow(PhysicsBackend& physics, World& world, float degreesPerSecond = 10.0f);
    [[nodiscard]] std::string_view className() const override { return "OrbitCameraFollow"; }
    void lateUpdate() override;

    [[nodiscard]] float angle() const { return m_angle; }

private:
    GroundProbe m_ground;
    float m_rate;
    float m_angle = 0.0f;
};

}  // namespace furrow

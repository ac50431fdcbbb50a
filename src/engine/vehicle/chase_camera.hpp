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
    float distance = 8.0f;    // behind the target, along the ground
    float height = 5.0f;      // above the target
    float lookHeight = 1.0f;  // the point looked at, above the target
    float follow = 4.0f;      // how fast the camera closes on its place, per second
    float clearance = 0.5f;   // kept above the ground under the camera
    float lookAhead = 0.0f;   // the point looked at, ahead of the target along its heading
};

// Height of the ground under a point, if there is any.
using GroundProbe = std::function<std::optional<float>(Vec3)>;
// How far along the segment from the first point to the second its view is blocked, if it is.
using SightProbe = std::function<std::optional<float>(Vec3, Vec3)>;

// Where a chase camera wants to be: behind the target's heading and above it.
[[nodiscard]] Vec3 chasePlace(const Pose& target, const ChaseCameraSettings& s, Vec3 fallbackBack);

// One frame of a chase camera. From where it stands it swings round the target to behind its
// heading, out to its distance and up to its height, at a rate independent of the frame time,
// so that it never cuts through the target in a sharp turn. It never sinks under the ground,
// comes in front of whatever blocks its view of the target, and looks at a point ahead of the
// target, so that in a turn it looks into the turn.
[[nodiscard]] Pose chaseCameraStep(const Pose& camera, const Pose& target, const ChaseCameraSettings& s, float dt,
                                   const GroundProbe& ground, const SightProbe& sight = {});

// A camera circling its target at a distance and height; `angle` in degrees about the vertical.
[[nodiscard]] Pose orbitCameraPose(const Pose& target, float distance, float height, float angle,
                                   const GroundProbe& ground, float clearance = 0.5f);

// Probes through the physics that see fixed geometry only (the ground, buildings, trees, fences):
// whatever rides on a rigid body, such as the target itself, its load or a car in tow, is looked
// through. The ground probe casts straight down from above the point.
[[nodiscard]] GroundProbe physicsGround(PhysicsBackend& physics, World& world, float from = 50.0f);
[[nodiscard]] SightProbe physicsSight(PhysicsBackend& physics, World& world);

// The vehicle package's chase camera on a camera object: it follows the target of its object's
// chase camera data, or of its orbit camera data, or else `target`; it is placed at once on its
// first frame, with the distance and height of the target's camera configuration, if it has one,
// and travels with the target, so that it keeps its distance at any speed.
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
    SightProbe m_sight;
    SceneObject m_target;
    ChaseCameraSettings m_settings;
    SceneObject m_followed;
    Vec3 m_followedAt;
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

#pragma once

#include <array>
#include <memory>

#include "engine/core/input_state.hpp"
#include "engine/physics/bullet_physics.hpp"
#include "engine/vehicle/vehicle_spec.hpp"

class btRaycastVehicle;

namespace furrow {

class SolidRaycaster;

enum class Wheel : std::uint8_t { FrontLeft, FrontRight, RearLeft, RearRight };

// What the last step asked of the vehicle, each 0..1, for its sound.
struct DriveEffort {
    float throttle = 0.0f;  // the pedal, where it drives rather than brakes
    float load = 0.0f;      // the share of the full drive force the engine gave
    float brake = 0.0f;     // the share of the full brake force
    float slip = 0.0f;      // how far the tyre that slides most slid over the ground
};

// A Bullet raycast vehicle on the rigid body of its chassis object. Input is handed over for
// one step at a time; a step without input coasts. While the chassis is kinematic (a frozen
// vehicle) the wheels take no part.
class RaycastVehicle final : public BodyHook {
public:
    explicit RaycastVehicle(VehicleDesign design);
    ~RaycastVehicle() override;

    // Rides on the chassis object's rigid body; the wheel objects (any may be empty) get the
    // steering angle and ground contact of their wheel after every step.
    void attach(BulletPhysics& physics, SceneObject chassis, std::array<SceneObject, 4> wheels);
    void setInput(const DriveInput& input) { m_input = input; }

    [[nodiscard]] const VehicleDesign& design() const { return m_spec; }
    // Metres per second along the chassis' forward axis; negative when reversing.
    [[nodiscard]] float forwardSpeed() const;
    // Degrees the front wheels are turned, positive to the right.
    [[nodiscard]] float steerAngle() const { return m_steer; }
    [[nodiscard]] bool grounded(Wheel wheel) const;
    [[nodiscard]] bool inSimulation() const { return m_vehicle != nullptr; }
    [[nodiscard]] const DriveEffort& effort() const { return m_effort; }

    // BodyHook
    void bodyAdded(btDiscreteDynamicsWorld& world, btRigidBody& body) override;
    void bodyRemoved(btDiscreteDynamicsWorld& world) override;
    void beforeStep(World& world, float dt) override;
    void afterStep(World& world, float dt) override;

private:
    // Degrees the front wheels may turn at this speed.
    [[nodiscard]] float steerLock(float speed) const;
    void drive(World& world, const DriveInput& input, float dt);
    void hold(float dt);

    VehicleDesign m_spec;
    SceneObject m_chassis;
    std::array<SceneObject, 4> m_wheels;
    DriveInput m_input;
    DriveEffort m_effort;
    float m_steer = 0.0f;
    btDiscreteDynamicsWorld* m_world = nullptr;
    btRigidBody* m_body = nullptr;
    std::unique_ptr<SolidRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    bool m_acting = false;
};

}  // namespace furrow

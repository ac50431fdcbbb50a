#include "engine/vehicle/raycast_vehicle.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/world.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/solid_raycaster.hpp"

namespace furrow {

namespace {
// Below this speed a throttle against the motion drives the other way instead of braking.
constexpr float kReverseSwitchSpeed = 0.5f;
// Below this speed a firmly braked vehicle holds still where its tyres can grip.
constexpr float kHoldSpeed = 0.5f;
// Bullet's positive steering turns a wheel towards +x, which is our right.
constexpr float kSteerSign = 1.0f;

float approach(float value, float target, float maxStep) {
    return value < target ? std::min(value + maxStep, target) : std::max(value - maxStep, target);
}

// Full force up to near the limit, none beyond it.
float taper(float speed, float limit) { return std::clamp((limit - speed) / (0.1f * limit), 0.0f, 1.0f); }

constexpr int index(Wheel w) { return static_cast<int>(w); }
}  // namespace

RaycastVehicle::RaycastVehicle(VehicleDesign design) : m_spec(design) {}

RaycastVehicle::~RaycastVehicle() { leavePhysics(); }

void RaycastVehicle::attach(BulletPhysics& physics, SceneObject chassis, std::array<SceneObject, 4> wheels) {
    m_chassis = chassis;
    m_wheels = wheels;
    physics.addHook(chassis, *this);
}

float RaycastVehicle::forwardSpeed() const {
    if (!m_body) return 0.0f;
    const btVector3 forward = m_body->getWorldTransform().getBasis().getColumn(2);
    return m_body->getLinearVelocity().dot(forward);
}

bool RaycastVehicle::grounded(Wheel wheel) const {
    return m_vehicle && m_vehicle->getWheelInfo(index(wheel)).m_raycastInfo.m_isInContact;
}

void RaycastVehicle::bodyAdded(btDiscreteDynamicsWorld& world, btRigidBody& body) {
    m_world = &world;
    m_body = &body;
    m_raycaster = std::make_unique<SolidRaycaster>(world, body);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = m_spec.suspensionStiffness;
    tuning.m_suspensionCompression = m_spec.dampingCompression;
    tuning.m_suspensionDamping = m_spec.dampingRelaxation;
    tuning.m_maxSuspensionTravelCm = m_spec.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = m_spec.frictionSlip;
    // Bullet's default cap is far below what a tractor's weight puts on one wheel.
    tuning.m_maxSuspensionForce = m_spec.mass * 9.81f * 4.0f;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, &body, m_raycaster.get());
    m_vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);
    auto add = [&](float x, float y, float z, float radius, bool front) {
        btWheelInfo& w = m_vehicle->addWheel(btVector3(x, y + m_spec.suspensionRest, z), down, axle,
                                             m_spec.suspensionRest, radius, tuning, front);
        w.m_rollInfluence = m_spec.rollInfluence;
    };
    add(-0.5f * m_spec.frontTrack, m_spec.frontAxleY, m_spec.frontAxleZ, m_spec.frontRadius, true);
    add(0.5f * m_spec.frontTrack, m_spec.frontAxleY, m_spec.frontAxleZ, m_spec.frontRadius, true);
    add(-0.5f * m_spec.rearTrack, m_spec.rearAxleY, m_spec.rearAxleZ, m_spec.rearRadius, false);
    add(0.5f * m_spec.rearTrack, m_spec.rearAxleY, m_spec.rearAxleZ, m_spec.rearRadius, false);
    m_acting = false;
}

void RaycastVehicle::bodyRemoved(btDiscreteDynamicsWorld& world) {
    if (m_acting) world.removeAction(m_vehicle.get());
    m_acting = false;
    m_vehicle.reset();
    m_raycaster.reset();
    m_body = nullptr;
    m_world = nullptr;
}

void RaycastVehicle::beforeStep(World& world, float dt) {
    const DriveInput input = m_input;
    m_input = {};
    // Mud's pull holds for one step; the components are taken to clear it only when there is one.
    float drag = 0.0f;
    if (const Components* c = world.readComponents(m_chassis.id()); c && c->vehicleController)
        drag = c->vehicleController->groundDrag;
    if (drag != 0.0f) world.components(m_chassis.id())->vehicleController->groundDrag = 0.0f;
    if (!m_vehicle) return;
    // A frozen chassis has no mass for the wheels to carry.
    const bool movable = !m_body->isStaticOrKinematicObject();
    if (movable != m_acting) {
        if (movable)
            m_world->addAction(m_vehicle.get());
        else
            m_world->removeAction(m_vehicle.get());
        m_acting = movable;
    }
    if (!m_acting) {
        m_effort = {};
        return;
    }
    m_raycaster->beginStep();
    drive(world, input, dt);
    if (drag > 0.0f) {
        // Mud pulls against the motion over the ground, harder the faster the vehicle goes.
        btVector3 v = m_body->getLinearVelocity();
        v.setY(0);
        m_body->applyCentralForce(-v * (drag / m_body->getInvMass()));
    }
}

float RaycastVehicle::steerLock(float speed) const {
    const float span = std::max(m_spec.steerFadeSpeed - m_spec.steerFullLockSpeed, 1e-3f);
    const float fade = std::clamp((std::fabs(speed) - m_spec.steerFullLockSpeed) / span, 0.0f, 1.0f);
    return m_spec.steerLow + (m_spec.steerHigh - m_spec.steerLow) * fade;
}

void RaycastVehicle::drive(World& world, const DriveInput& input, float dt) {
    const float speed = forwardSpeed();
    const float lock = steerLock(speed);
    m_steer = approach(m_steer, std::clamp(input.steer, -1.0f, 1.0f) * lock, lock / m_spec.steerTime * dt);
    for (Wheel w : {Wheel::FrontLeft, Wheel::FrontRight})
        m_vehicle->setSteeringValue(kSteerSign * m_steer * kDegToRad, index(w));

    float torque = m_spec.engineTorque;
    if (const Components* c = world.readComponents(m_chassis.id()); c && c->vehicleController)
        torque = c->vehicleController->engineTorque;
    const float driveForce = torque * m_spec.driveRatio / m_spec.rearRadius;
    const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
    float engine = 0.0f;
    float brake = std::clamp(input.brake, 0.0f, 1.0f) * m_spec.brakeForce;
    if (throttle > 0.0f) {
        if (speed < -kReverseSwitchSpeed)
            brake = std::max(brake, throttle * m_spec.brakeForce);
        else
            engine = throttle * driveForce * taper(speed, m_spec.topSpeed);
    } else if (throttle < 0.0f) {
        if (speed > kReverseSwitchSpeed)
            brake = std::max(brake, -throttle * m_spec.brakeForce);
        else
            engine = throttle * driveForce * m_spec.reverseShare * taper(-speed, m_spec.reverseSpeed);
    }
    if (brake > 0.0f) engine = 0.0f;
    const float fullEngine = driveForce * (throttle < 0.0f ? m_spec.reverseShare : 1.0f);
    // Near top speed the engine gives little, but the pedal is still down.
    m_effort.throttle = brake == 0.0f ? std::fabs(throttle) : 0.0f;
    m_effort.load = fullEngine > 0.0f ? std::min(std::fabs(engine) / fullEngine, 1.0f) : 0.0f;
    // The handbrake locks the rear wheels.
    m_effort.brake = input.handbrake ? 1.0f : std::min(brake / m_spec.brakeForce, 1.0f);
    if (engine == 0.0f && brake == 0.0f)
        brake = m_spec.rollingResistance + m_spec.engineBraking * std::min(std::fabs(speed) / m_spec.topSpeed, 1.0f);
    if ((input.brake >= 0.5f || input.handbrake) && std::fabs(speed) < kHoldSpeed) hold(dt);

    const int driven = (m_spec.frontDrive ? 2 : 0) + (m_spec.rearDrive ? 2 : 0);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool isDriven = front ? m_spec.frontDrive : m_spec.rearDrive;
        float wheelEngine = isDriven && driven > 0 ? engine / static_cast<float>(driven) : 0.0f;
        // Bullet takes a wheel's brake as the largest impulse it may apply in one step.
        float wheelBrake = brake * dt / 4.0f;
        if (input.handbrake && !front) {
            wheelEngine = 0.0f;
            wheelBrake = std::max(wheelBrake, m_spec.brakeForce * dt / 2.0f);
        }
        m_vehicle->applyEngineForce(wheelEngine, i);
        m_vehicle->setBrake(wheelEngine != 0.0f ? 0.0f : wheelBrake, i);
    }
}

void RaycastVehicle::hold(float dt) {
    // The wheels push after Bullet has moved the body, so on a slope every step would slip by
    // what gravity added in it: cancel that in advance, as static friction would.
    btVector3 normal(0, 0, 0);
    int onGround = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo::RaycastInfo& r = m_vehicle->getWheelInfo(i).m_raycastInfo;
        if (!r.m_isInContact) continue;
        normal += r.m_contactNormalWS;
        ++onGround;
    }
    if (onGround < 3 || normal.fuzzyZero()) return;
    normal.normalize();
    const btVector3 g = m_body->getGravity();
    const btVector3 slide = g - normal * g.dot(normal);
    if (slide.length() > m_spec.frictionSlip * std::fabs(g.dot(normal))) return;
    const btVector3 v = m_body->getLinearVelocity();
    m_body->setLinearVelocity(normal * v.dot(normal) - slide * dt);
}

void RaycastVehicle::afterStep(World& world, float) {
    m_effort.slip = 0.0f;
    const float bearing = 0.1f * m_spec.mass * 9.81f / 4.0f;
    for (int i = 0; m_acting && i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo& w = m_vehicle->getWheelInfo(i);
        // Bullet scales a tyre's grip down by how far the asked-for impulse went past it; a tyre
        // that barely touches has no grip to lose.
        if (w.m_raycastInfo.m_isInContact && w.m_wheelsSuspensionForce > bearing)
            m_effort.slip = std::max(m_effort.slip, 1.0f - w.m_skidInfo);
    }
    for (int i = 0; i < 4; ++i) {
        Components* c = world.components(m_wheels[static_cast<std::size_t>(i)].id());
        if (c == nullptr || !c->wheelCollider) continue;
        // A frozen vehicle casts no wheel rays; its wheels keep what they last found.
        if (m_acting) c->wheelCollider->grounded = m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
        if (i < 2) c->wheelCollider->steerAngle = m_steer;
    }
}

}  // namespace furrow

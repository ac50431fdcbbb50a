#pragma once

#include "platform/math.hpp"

namespace furrow {

// The build of one raycast vehicle. Positions are in the chassis frame, whose origin is the
// centre of mass: +z forward, +y up, +x right.
struct VehicleDesign {
    float mass = 2500.0f;                // kg
    Vec3 chassisSize{1.8f, 1.4f, 3.8f};  // full extents of the body box
    Vec3 chassisCenter{0, 0.45f, 0.2f};  // the box sits above the centre of mass, which keeps it low

    float frontRadius = 0.45f;
    float rearRadius = 0.8f;
    float frontTrack = 1.5f;  // between the left and right wheel centres
    float rearTrack = 1.8f;
    float frontAxleZ = 1.35f;
    float rearAxleZ = -1.15f;
    float frontAxleY = -0.35f;  // wheel centres with the suspension at its rest length
    float rearAxleY = 0.0f;

    float suspensionRest = 0.25f;
    float suspensionTravel = 0.2f;
    float suspensionStiffness = 40.0f;  // per unit of chassis mass
    float dampingCompression = 4.0f;
    float dampingRelaxation = 6.0f;
    float frictionSlip = 1.6f;
    float rollInfluence = 0.08f;  // below 1 softens the roll that cornering forces give

    // Drive force at the rear wheels is engineTorque * driveRatio / rearRadius, together.
    float engineTorque = 2500.0f;  // N·m
    float driveRatio = 3.2f;
    float reverseShare = 0.8f;    // of the forward force
    float topSpeed = 9.0f;        // m/s
    float reverseSpeed = 4.0f;    // m/s
    float brakeForce = 21000.0f;  // N, all wheels together
    // With neither throttle nor brake: rolling resistance at any speed, and the engine's drag,
    // which grows with speed up to its full value at top speed.
    float rollingResistance = 1500.0f;  // N
    float engineBraking = 7500.0f;      // N
    bool rearDrive = true;
    bool frontDrive = false;

    // The full steering lock up to steerFullLockSpeed, narrowing to steerHigh at steerFadeSpeed;
    // the wheels go from straight to the lock of the moment in steerTime.
    float steerLow = 42.0f;  // degrees
    float steerHigh = 14.0f;
    float steerFullLockSpeed = 3.0f;  // m/s
    float steerFadeSpeed = 9.0f;      // m/s
    float steerTime = 0.12f;          // s

    // The first tractor of the garage.
    static VehicleDesign tractor();
    // The second one: heavier, stronger, faster and on bigger wheels; wider in the turns.
    static VehicleDesign heavyTractor();
    // A small car with four equal wheels that rolls freely behind a tractor when not driven.
    static VehicleDesign car();
};

}  // namespace furrow

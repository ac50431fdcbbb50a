/*
 * Builds each preset from the member defaults and overrides what differs. A field that a preset
 * does not assign keeps its header value, so changing a default also changes the presets that
 * leave it alone.
 */
#include "engine/vehicle/vehicle_spec.hpp"

namespace furrow {

VehicleDesign VehicleDesign::tractor() { return VehicleDesign{}; }

VehicleDesign VehicleDesign::heavyTractor() {
    VehicleDesign s;
    s.mass = 4200.0f;
    s.chassisSize = {2.1f, 1.6f, 4.4f};
    s.chassisCenter = {0, 0.5f, 0.25f};
    s.frontRadius = 0.55f;
    s.rearRadius = 0.95f;
    s.frontTrack = 1.7f;
    s.rearTrack = 2.1f;
    s.frontAxleZ = 1.6f;
    s.rearAxleZ = -1.35f;
    s.frontAxleY = -0.4f;
    s.rearAxleY = 0.0f;
    // With the default driveRatio of 3.2 the rear wheels get 4800 * 3.2 / 0.95, about 16170 N,
    // against 2500 * 3.2 / 0.8 = 10000 N for the first tractor.
    s.engineTorque = 4800.0f;
    s.topSpeed = 10.5f;
    s.reverseSpeed = 4.5f;
    s.brakeForce = 36000.0f;
    s.rollingResistance = 2500.0f;
    s.engineBraking = 12500.0f;
    s.steerLow = 38.0f;
    s.steerHigh = 12.0f;
    s.steerFadeSpeed = 10.5f;
    s.steerTime = 0.16f;
    return s;
}

VehicleDesign VehicleDesign::car() {
    VehicleDesign s;
    s.mass = 1100.0f;
    s.chassisSize = {1.7f, 1.1f, 4.0f};
    s.chassisCenter = {0, 0.35f, 0};
    s.frontRadius = s.rearRadius = 0.34f;
    s.frontTrack = s.rearTrack = 1.5f;
    s.frontAxleZ = 1.3f;
    s.rearAxleZ = -1.3f;
    s.frontAxleY = s.rearAxleY = -0.3f;
    s.suspensionRest = 0.2f;
    s.suspensionStiffness = 30.0f;
    s.dampingCompression = 3.3f;
    s.dampingRelaxation = 5.0f;
    s.frictionSlip = 1.4f;
    s.engineTorque = 600.0f;
    s.driveRatio = 3.0f;
    s.topSpeed = 14.0f;
    s.reverseSpeed = 4.0f;
    s.brakeForce = 9000.0f;
    s.rollingResistance = 120.0f;
    // Without engine drag only the 120 N of rolling resistance holds the car back when it is not
    // driven, which suits towing.
    s.engineBraking = 0.0f;
    s.rearDrive = false;
    s.frontDrive = true;
    s.steerLow = 35.0f;
    s.steerHigh = 15.0f;
    // Zero leaves no range of full lock: the narrowing begins at standstill and reaches 15 degrees
    // at 12 m/s.
    s.steerFullLockSpeed = 0.0f;
    s.steerFadeSpeed = 12.0f;
    s.steerTime = 0.3f;
    return s;
}

}  // namespace furrow

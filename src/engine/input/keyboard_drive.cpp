/*
 * Reduces keys and gamepad to the same DriveInput form and merges two such inputs into one.
 */
#include "engine/input/keyboard_drive.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

// Opposite keys held together cancel to 0.
float axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// Compares sizes but keeps the sign, so -0.8 beats 0.5; on a tie `a` wins.
float larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

DriveInput driveFromKeys(const DriveKeys& keys) {
    DriveInput d;
    d.throttle = axis(keys.back, keys.ahead);
    d.steer = axis(keys.left, keys.right);
    d.brake = keys.brake ? 1.0f : 0.0f;
    return d;
}

DriveInput driveFromPad(const PadState& pad) {
    DriveInput d;
    const float x = std::clamp(pad.stickX, -1.0f, 1.0f);
    const float past = std::abs(x) - kStickDeadZone;
    // Rescaled so that steering starts from 0 at the dead zone's edge and still reaches 1 at full
    // deflection.
    d.steer = past > 0.0f ? std::copysign(past / (1.0f - kStickDeadZone), x) : 0.0f;
    d.throttle = std::clamp(pad.rightTrigger, 0.0f, 1.0f) - std::clamp(pad.leftTrigger, 0.0f, 1.0f);
    d.brake = pad.brake ? 1.0f : 0.0f;
    return d;
}

// Each axis is chosen separately, so one device can steer while the other gives throttle.
DriveInput mergeDrive(const DriveInput& a, const DriveInput& b) {
    DriveInput d;
    d.throttle = larger(a.throttle, b.throttle);
    d.steer = larger(a.steer, b.steer);
    d.brake = std::max(a.brake, b.brake);
    d.handbrake = a.handbrake || b.handbrake;
    return d;
}

}  // namespace furrow

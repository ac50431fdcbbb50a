#include "engine/input/keyboard_drive.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

float axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

float larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

DriveInput driveFromKeys(const DriveKeys& keys) {
    DriveInput d;
    d.throttle = axis(keys.back, keys.ahead);
    d.steer = axis(keys.left, keys.right);
    d.brake = keys.brake ? 1.0f : 0.0f;
    return d;
}

DriveInput mergeDrive(const DriveInput& a, const DriveInput& b) {
    DriveInput d;
    d.throttle = larger(a.throttle, b.throttle);
    d.steer = larger(a.steer, b.steer);
    d.brake = std::max(a.brake, b.brake);
    d.handbrake = a.handbrake || b.handbrake;
    return d;
}

}  // namespace furrow

#pragma once

#include <cstdint>
#include <vector>

#include "platform/application.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

enum class DriveControl : std::uint8_t { Left, Right, Accelerate, Brake, SetCentre };

// Its name where the controls are listed (the screen survey, the browser tests' probe).
[[nodiscard]] constexpr const char* driveControlName(DriveControl control) {
    switch (control) {
        case DriveControl::Left:
            return "Left";
        case DriveControl::Right:
            return "Right";
        case DriveControl::Accelerate:
            return "Accelerate";
        case DriveControl::Brake:
            return "Brake";
        case DriveControl::SetCentre:
            return "SetCentre";
    }
    return "Control";
}

// One on-screen control as drawn: screen pixels, origin top-left, y down.
struct DriveControlView {
    DriveControl control = DriveControl::Accelerate;
    Vec2 min;
    Vec2 max;
    bool pressed = false;
};

// What the renderer needs to draw the driving controls of the mode in force.
struct DrivingControlsLayout {
    bool visible = false;
    // The scene's driving-controls canvas: the controls belong right after it in drawing order.
    ObjectId canvas;
    SteeringInputMode mode = SteeringInputMode::TouchButtons;
    std::vector<DriveControlView> buttons;
    bool hasWheel = false;
    Vec2 wheelCentre;
    float wheelRadius = 0.0f;
    float wheelAngle = 0.0f;  // degrees, clockwise on screen
    bool wheelHeld = false;
    float tiltSteer = 0.0f;  // -1 .. 1, for a tilt indicator
    // Tilt only: where the indicator of the tilt's steer is drawn.
    Vec2 gaugeMin;
    Vec2 gaugeMax;
};

}  // namespace furrow

#pragma once

#include <array>

#include "platform/math.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

// The driven vehicle's controls, as plain numbers so that they can be recorded and replayed.
struct DriveInput {
    float throttle = 0.0f;  // -1 reverse .. 1 full ahead
    float steer = 0.0f;     // -1 left .. 1 right
    float brake = 0.0f;     // 0 .. 1
    bool handbrake = false;
};

// What the platform edge read this frame.
struct InputState {
    Vec2 pointer;                     // pixels, origin top-left
    std::array<bool, 3> mouseDown{};  // went down this frame
    std::array<bool, 3> mouseHeld{};
    DriveInput drive;
    // The button the keys' or controller's menu focus rests on, drawn with a ring; none while
    // the pointer is in use.
    ObjectId focus;
};

}  // namespace furrow

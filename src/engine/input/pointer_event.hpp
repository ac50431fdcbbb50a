#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.hpp"

namespace furrow {

// A mouse or a finger; the mouse's left button counts as one more finger.
using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

// Screen pixels, origin top-left, y down. The mouse also reports moves while no button is held.
struct PointerEvent {
    PointerId id = kMousePointer;
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;
};

// Keys the application acts on itself. Back is a controller's B: Escape in menus, nothing while
// driving; Pause is its Start.
enum class AppKey : std::uint8_t { Escape, Camera, F11, F12, Back, Pause };

// Moving the menu's focus and pressing the focused button: arrows or D-pad, Enter or A.
enum class NavKey : std::uint8_t { Up, Down, Left, Right, Press };

// A game controller's driving controls, as read this frame.
struct PadState {
    float stickX = 0.0f;        // -1 left .. 1 right
    float leftTrigger = 0.0f;   // 0 .. 1
    float rightTrigger = 0.0f;  // 0 .. 1
    bool brake = false;
};

// Driving keys held this frame: arrows or WASD, space.
struct DriveKeys {
    bool left = false;
    bool right = false;
    bool ahead = false;
    bool back = false;
    bool brake = false;
};

// Everything the platform edge read since the last frame, in the order it came.
struct InputFrame {
    std::vector<PointerEvent> pointers;
    // The right and middle mouse buttons; the left one is the mouse pointer's presses.
    std::array<bool, 2> otherButtonsDown{};
    std::array<bool, 2> otherButtonsHeld{};
    DriveKeys keys;
    std::vector<AppKey> appKeys;
    std::vector<NavKey> nav;
    PadState pad;
    // A controller was unplugged: a mission in play pauses.
    bool padLost = false;
    // Device roll in degrees, clockwise positive, when a tilt source exists.
    std::optional<float> tiltDegrees;
    bool quit = false;
};

}  // namespace furrow

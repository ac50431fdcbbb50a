#pragma once

#include "engine/core/input_state.hpp"
#include "engine/input/pointer_event.hpp"

namespace furrow {

// Full deflection while a key is held; opposite keys cancel out.
[[nodiscard]] DriveInput driveFromKeys(const DriveKeys& keys);

// Within this much of the centre a stick reads as centred; past it the deflection grows from 0,
// so a worn stick does not steer by itself and a light touch still steers gently.
inline constexpr float kStickDeadZone = 0.12f;

// The right trigger accelerates, the left brakes and then reverses (as the back key does);
// the stick steers past its dead zone.
[[nodiscard]] DriveInput driveFromPad(const PadState& pad);

// Two sources driving at once: on each axis the larger deflection wins, so a held key is never
// drowned out by an idle on-screen control, nor the other way round.
[[nodiscard]] DriveInput mergeDrive(const DriveInput& a, const DriveInput& b);

}  // namespace furrow

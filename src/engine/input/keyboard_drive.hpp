#pragma once

#include "engine/core/input_state.hpp"
#include "engine/input/pointer_event.hpp"

namespace furrow {

// Full deflection while a key is held; opposite keys cancel out.
[[nodiscard]] DriveInput driveFromKeys(const DriveKeys& keys);

// Two sources driving at once: on each axis the larger deflection wins, so a held key is never
// drowned out by an idle on-screen control, nor the other way round.
[[nodiscard]] DriveInput mergeDrive(const DriveInput& a, const DriveInput& b);

}  // namespace furrow

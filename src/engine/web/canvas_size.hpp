#pragma once

#include "platform/math.hpp"

namespace furrow {

// The most pixels the page's canvas draws a frame: the size at which the game's frame rate is
// measured. A phone's screen has two to three times as many at its full pixel ratio, more than
// its GPU fills at that rate; there the picture is drawn within this budget and stretched.
inline constexpr float kCanvasPixelBudget = 1280.0f * 720.0f;

// The canvas's backing store for its size on the page (CSS pixels) and the device's pixel
// ratio: as sharp as the device shows within the budget, and never coarser than one pixel to a
// CSS pixel.
[[nodiscard]] Vec2 canvasBackingSize(Vec2 css, float devicePixelRatio, float pixelBudget = kCanvasPixelBudget);

}  // namespace furrow

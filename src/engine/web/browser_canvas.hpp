#pragma once

#include "platform/math.hpp"

struct SDL_Window;

namespace furrow {

// The page's canvas (the browser build's one window): its size on the page in CSS pixels.
[[nodiscard]] Vec2 canvasCssSize();

// Gives the window the backing store that canvasBackingSize asks for the canvas as it is on the
// page now. SDL's own resizing would follow the device's full pixel ratio, so the window is
// opened fixed in size and sized here instead.
void fitCanvas(SDL_Window* window);

}  // namespace furrow

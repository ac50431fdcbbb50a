/*
 * Reads the canvas's size on the page through Emscripten and resizes the SDL window to the backing
 * store worked out from it.
 */
#include "engine/web/browser_canvas.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/web/canvas_size.hpp"

namespace furrow {

Vec2 canvasCssSize() {
    // A size left at zero becomes a 1 by 1 backing store in canvasBackingSize.
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void fitCanvas(SDL_Window* window) {
    const Vec2 backing = canvasBackingSize(canvasCssSize(), static_cast<float>(emscripten_get_device_pixel_ratio()));
    const int w = static_cast<int>(backing.x), h = static_cast<int>(backing.y);
    int nowW = 0, nowH = 0;
    SDL_GetWindowSize(window, &nowW, &nowH);
    // Repeated calls at a steady page size cause no resize.
    if (w != nowW || h != nowH) SDL_SetWindowSize(window, w, h);
}

}  // namespace furrow

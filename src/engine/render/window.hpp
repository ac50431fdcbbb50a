#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_api.hpp"
#include "platform/math.hpp"

struct SDL_Window;

namespace furrow {

struct WindowConfig {
    std::string title = "Furrow";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Render with no display through SDL's offscreen driver; nothing is shown.
    bool offscreen = false;
    int samples = 4;          // multisampling; dropped when the driver cannot do it
    bool preferGles = false;  // try GLES 3.0 before GL 3.3 core (what phones and browsers have)
};

// An SDL window with a GL 3.3 core context, or GLES 3.0 where core is not offered.
class Window {
public:
    // Null with a message for the player when no window or context can be made, such as when
    // there is no display.
    [[nodiscard]] static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] Vec2 drawableSize() const;
    [[nodiscard]] Vec2 size() const;
    void setFullscreen(bool on);
    [[nodiscard]] bool fullscreen() const { return m_fullscreen; }
    void toggleFullscreen() { setFullscreen(!m_fullscreen); }
    void swap();

    [[nodiscard]] bool gles() const { return m_gles; }
    [[nodiscard]] bool offscreen() const { return m_offscreen; }
    [[nodiscard]] bool vsync() const { return m_vsync; }
    [[nodiscard]] int samples() const { return m_samples; }
    [[nodiscard]] const GlApi& gl() const { return m_gl; }
    [[nodiscard]] SDL_Window* sdlWindow() const { return m_window; }
    [[nodiscard]] unsigned id() const;

private:
    Window() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    GlApi m_gl;
    bool m_gles = false;
    bool m_offscreen = false;
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_videoInit = false;
    int m_samples = 0;
};

// The advice given when no display is available.
inline constexpr const char* kNoDisplayAdvice =
    "Run with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen to render without a display.";

}  // namespace furrow

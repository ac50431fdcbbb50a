/*
 * Opens an SDL window with an OpenGL context and owns both until the Window is destroyed. open
 * goes in steps that build on each other: start SDL's video, check which driver it chose, try
 * context settings from most to least wanted, load the GL functions, then set the swap interval.
 * What a step acquires is recorded in the Window, so a later failure just sets error and returns
 * null, and the destructor undoes what was done.
 */
#include "engine/render/window.hpp"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

namespace furrow {

namespace {

struct Attempt {
    bool gles;
    int samples;
};

// SDL reads these attributes when it makes a window and its context, so they must be set before
// each attempt; the reset clears what the last one asked for.
void setAttributes(const Attempt& a) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    // The driver is picked when video starts, so the hint matters only if video is not up yet; it
    // is reset right after, so that a later start is not bound to it.
    const bool forceOffscreen = config.offscreen && SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (forceOffscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (forceOffscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (init != 0) {
        error = std::string("No display available (") + SDL_GetError() + "). " + kNoDisplayAdvice;
        return nullptr;
    }
    w->m_videoInit = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    w->m_offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    // With no display SDL quietly falls back to its offscreen driver: a window nobody sees.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool askedOffscreen = config.offscreen || (asked != nullptr && std::strcmp(asked, "offscreen") == 0);
    if (w->m_offscreen && !askedOffscreen) {
        error = std::string("No display available. ") + kNoDisplayAdvice;
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (w->m_offscreen) flags |= SDL_WINDOW_HIDDEN;
    const int samples = w->m_offscreen ? 0 : config.samples;
    std::vector<Attempt> attempts;
    // With 4 samples and preferGles off the order is core with 4, core with 0, ES with 4, ES with
    // 0: a profile is given up only after it fails without multisampling too.
    for (const bool gles : {config.preferGles, !config.preferGles}) {
        if (samples > 0) attempts.push_back({gles, samples});
        attempts.push_back({gles, 0});
    }
    std::string lastError;
    for (const Attempt& a : attempts) {
        setAttributes(a);
        SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              config.width, config.height, flags);
        if (window == nullptr) {
            lastError = SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            lastError = SDL_GetError();
            // The next attempt needs a new window, as the pixel format is tied to the one just
            // made.
            SDL_DestroyWindow(window);
            continue;
        }
        w->m_window = window;
        w->m_context = context;
        w->m_gles = a.gles;
        w->m_samples = a.samples;
        break;
    }
    if (w->m_window == nullptr) {
        error = "Cannot create an OpenGL 3.3 or OpenGL ES 3.0 context (" + lastError + "). " + kNoDisplayAdvice;
        return nullptr;
    }
    std::string missing;
    if (!w->m_gl.load(&SDL_GL_GetProcAddress, &missing)) {
        error = "The OpenGL driver lacks " + missing + ". " + kNoDisplayAdvice;
        return nullptr;
    }
    // A browser gives WebGL 2, an ES 3.0, whichever profile was asked for.
    const auto* version = reinterpret_cast<const char*>(w->m_gl.GetString(GL_VERSION));
    if (version != nullptr && std::strncmp(version, "OpenGL ES", 9) == 0) w->m_gles = true;
    // An interval of -1 asks for adaptive sync, where a late frame is shown at once; if that is
    // refused, plain sync is tried.
    if (config.vsync)
        w->m_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    w->m_fullscreen = config.fullscreen;
    return w;
}

Window::~Window() {
    // The context goes before its window, and video is quit last; the checks let a half-opened
    // Window be destroyed.
    if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    if (m_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, which can outnumber the units of size() on a high-density display.
Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::setFullscreen(bool on) {
    // m_fullscreen changes only when SDL reports success, so toggleFullscreen starts from the last
    // state that took.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m_fullscreen = on;
}

void Window::swap() { SDL_GL_SwapWindow(m_window); }

unsigned Window::id() const { return SDL_GetWindowID(m_window); }

}  // namespace furrow

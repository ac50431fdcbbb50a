/*
 * Remembers the window's size, position and fullscreen state between runs as lines of a key and an
 * integer. At start placementToOpen loads the file, lets a given size override the remembered one,
 * finds the display and fits the window to it. While running, WindowKeeper samples the window, and
 * its placement is what can be saved. Loading, fitting and sampling share one smallest size.
 */
#include "app/window_loop_placement.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace furrow {

namespace {

constexpr int kSmallest[2] = {320, 240};

// The whole text must be a number: "12px", an empty string, a leading space and a value too large
// for int all fail.
bool readInt(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::filesystem::path windowPlacementPath(const std::string& prefsPath) {
    return std::filesystem::path(prefsPath).replace_extension(".window");
}

// Lines may come in any order and a repeated key takes its last value, but one unknown key or
// malformed line, even a blank one, rejects the whole file.
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    WindowPlacement p;
    bool sized[2] = {false, false};
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) return std::nullopt;
        const std::string_view key = std::string_view(line).substr(0, space);
        int value = 0;
        if (!readInt(std::string_view(line).substr(space + 1), value)) return std::nullopt;
        if (key == "width") {
            p.width = value;
            sized[0] = true;
        } else if (key == "height") {
            p.height = value;
            sized[1] = true;
        } else if (key == "x") {
            p.x = value;
        } else if (key == "y") {
            p.y = value;
        } else if (key == "fullscreen") {
            p.fullscreen = value != 0;
        } else {
            return std::nullopt;
        }
    }
    if (!sized[0] || !sized[1] || p.width < kSmallest[0] || p.height < kSmallest[1]) return std::nullopt;
    // A position needs both coordinates; a lone one is dropped while the size is kept.
    if (p.x.has_value() != p.y.has_value()) p.x = p.y = std::nullopt;
    return p;
}

bool saveWindowPlacement(const std::filesystem::path& path, const WindowPlacement& p) {
    std::ostringstream text;
    text << "width " << p.width << "\nheight " << p.height << '\n';
    if (p.x && p.y) text << "x " << *p.x << "\ny " << *p.y << '\n';
    text << "fullscreen " << (p.fullscreen ? 1 : 0) << '\n';
    std::error_code ec;
    // An error here is not checked, since a directory that is still absent makes opening the
    // temporary file fail.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // The flush is checked before the rename, so a failed write leaves the old file in place.
        // The block closes the stream first.
        if (!(out << text.str()) || !out.flush()) return false;
    }
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

WindowPlacement fitToDisplay(WindowPlacement p, const DisplayArea& d) {
    if (d.width <= 0 || d.height <= 0) return p;
    // The size must be settled before the position, whose limits depend on it. On a display 1920
    // wide at 0, a window 1280 wide at x 1500 moves to 640. The inner max keeps the clamp's bounds
    // in order when the display is smaller than the smallest window.
    p.width = std::clamp(p.width, kSmallest[0], std::max(kSmallest[0], d.width));
    p.height = std::clamp(p.height, kSmallest[1], std::max(kSmallest[1], d.height));
    if (p.x && p.y) {
        p.x = std::clamp(*p.x, d.x, std::max(d.x, d.x + d.width - p.width));
        p.y = std::clamp(*p.y, d.y, std::max(d.y, d.y + d.height - p.height));
    }
    return p;
}

std::optional<DisplayArea> displayFor(const WindowPlacement& p) {
    // SDL counts these starts, so the matching quit below leaves video running if it was already
    // in use.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    std::optional<DisplayArea> found;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0) continue;
        const DisplayArea area{r.x, r.y, r.w, r.h};
        if (!found) found = area;
        if (p.x && p.y && *p.x >= r.x && *p.x < r.x + r.w && *p.y >= r.y && *p.y < r.y + r.h) {
            found = area;
            break;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return found;
}

WindowPlacement placementToOpen(const std::filesystem::path& file, int width, int height, bool sizeGiven) {
    const std::optional<WindowPlacement> remembered = loadWindowPlacement(file);
    WindowPlacement p = remembered.value_or(WindowPlacement{});
    // A given size replaces only the size; the remembered position and fullscreen state still
    // apply.
    if (!remembered || sizeGiven) {
        p.width = width;
        p.height = height;
    }
    if (!remembered) return p;
    const std::optional<DisplayArea> display = displayFor(p);
    return display ? fitToDisplay(p, *display) : p;
}

void WindowKeeper::sample(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    m_placement.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // Fullscreen, minimised or maximised, the window keeps the size it will come back to.
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    // A smaller size is not taken, because loading would reject the file it was saved in.
    if (w < kSmallest[0] || h < kSmallest[1]) return;
    m_placement.width = w;
    m_placement.height = h;
    m_placement.x = x;
    m_placement.y = y;
}

}  // namespace furrow

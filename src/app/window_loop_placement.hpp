#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct SDL_Window;

namespace furrow {

// Where the window was when the player last quit: its size and position while not fullscreen,
// and whether it was fullscreen. Kept in a small file of its own beside the campaign's store,
// not among the game's keys.
struct WindowPlacement {
    int width = 1280;
    int height = 720;
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// "tow.window" beside "tow.prefs".
[[nodiscard]] std::filesystem::path windowPlacementPath(const std::string& prefsPath);

// Empty when there is no file or it cannot be read; a bad file is ignored, never fatal.
[[nodiscard]] std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& path);
// Written to a temporary file and renamed over the old one.
bool saveWindowPlacement(const std::filesystem::path& path, const WindowPlacement& placement);

// A size larger than the display is reduced to fit it, and a window that would stick out is
// moved onto it.
[[nodiscard]] WindowPlacement fitToDisplay(WindowPlacement placement, const DisplayArea& display);

// The usable area of the display the placement's position lies on (the first display when it
// lies on none); empty when the video system cannot be asked.
[[nodiscard]] std::optional<DisplayArea> displayFor(const WindowPlacement& placement);

// Where to open the window: as remembered in `file`, fitted to the display, except for a size
// given on the command line; the asked size, centred, the first time.
[[nodiscard]] WindowPlacement placementToOpen(const std::filesystem::path& file, int width, int height, bool sizeGiven);

// Follows the window from frame to frame, so that its last size and position out of fullscreen
// are known when the player quits.
class WindowKeeper {
public:
    explicit WindowKeeper(WindowPlacement start) : m_placement(start) {}
    void sample(SDL_Window* window);
    [[nodiscard]] const WindowPlacement& placement() const { return m_placement; }

private:
    WindowPlacement m_placement;
};

}  // namespace furrow

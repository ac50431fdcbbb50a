#pragma once

#include "app/window_game.hpp"
#include "engine/input/browser_motion.hpp"

namespace furrow {

// The page around the game in the browser: the canvas sized to the page, the motion sensor for
// tilt steering, and the page hidden, or turned to portrait behind its "turn your phone" hint,
// counted as the player away: the game then neither advances nor sounds (web/device.js tells).
class BrowserPage {
public:
    // Once the main loop is set, so that a page already away can pause it.
    explicit BrowserPage(WindowGame& game);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // Before each frame: the canvas follows the page's size and orientation.
    void beforeFrame();
    void setAway(bool away);

    [[nodiscard]] WindowGame& game() { return m_game; }

private:
    WindowGame& m_game;
    BrowserMotion m_motion;
    bool m_away = false;
};

}  // namespace furrow

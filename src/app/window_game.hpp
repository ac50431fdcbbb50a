#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "app/game.hpp"
#include "app/options.hpp"
#include "app/window_loop.hpp"
#include "app/window_loop_cues.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

// The game in a window with everything the player plays it with (input, sound, rumble, adverts),
// ready for its frames: the desktop's frame loop and the browser's drive the same one.
class WindowGame {
public:
    // Null after a line on `err`, with `status` 1 when no window can be opened and 2 when the
    // game's data cannot be loaded. Links are opened with `openUrl`.
    [[nodiscard]] static std::unique_ptr<WindowGame> open(const Options& options, const WindowConfig& config,
                                                          std::ostream& err, Engine::UrlOpener openUrl, int& status);
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    void frame(double realSeconds) { m_session->frame(realSeconds); }
    [[nodiscard]] Engine& engine() { return m_session->engine(); }
    [[nodiscard]] GameSession& session() { return *m_session; }
    [[nodiscard]] Window& window() { return m_view->window(); }
    [[nodiscard]] SdlInput& input() { return m_input->sdl(); }
    [[nodiscard]] GlRenderBackend& renderer() { return m_view->graphics().backend(); }

private:
    WindowGame() = default;

    // The session goes first: its engine calls the hum, the cues and the input to the last.
    std::optional<SceneSetup> m_setup;
    std::unique_ptr<GameView> m_view;
    std::unique_ptr<WindowInput> m_input;
    std::optional<MissionCues> m_cues;
    std::optional<EngineHum> m_hum;
    std::unique_ptr<GameSession> m_session;
};

}  // namespace furrow

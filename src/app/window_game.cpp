/*
 * Assembles the playable game in dependency order: scene data, the view, the input, the session,
 * then the cues and the hum, which listen to the session's audio and driver. A step that fails
 * sets `status` and returns null, and the half-built game frees what it already holds. The launch
 * comes last, once each system is registered and the view attached.
 */
#include "app/window_game.hpp"

#include "engine/audio/sdl_audio_output.hpp"

namespace furrow {

std::unique_ptr<WindowGame> WindowGame::open(const Options& options, const WindowConfig& config, std::ostream& err,
                                             Engine::UrlOpener openUrl, int& status) {
    std::unique_ptr<WindowGame> g(new WindowGame());
    g->m_setup = loadSceneSetup(options, err);
    if (!g->m_setup) {
        status = 2;
        return nullptr;
    }
    std::string error;
    g->m_view = GameView::open(config, error);
    if (!g->m_view) {
        err << "furrow: " << error << '\n';
        status = 1;
        return nullptr;
    }
    g->m_input = std::make_unique<WindowInput>(*g->m_view);
    g->m_input->setDemo(options.demo);
    EngineSystem* const platform[] = {g->m_input.get()};
    g->m_session =
        std::make_unique<GameSession>(options, *g->m_setup, err, platform, std::make_unique<SdlAudioOutput>());
    Engine& engine = g->m_session->engine();
    engine.setUrlOpener(std::move(openUrl));
    WindowInput& input = *g->m_input;
    // The sink keeps a plain reference to the input, a heap object of the game that is destroyed
    // after the cues.
    g->m_cues.emplace(g->m_session->audio(), g->m_session->driver(), [&input](Cue cue) {
        const RumbleFeel feel = rumbleFeel(cue);
        input.sdl().rumble(feel.strength, feel.milliseconds);
    });
    g->m_hum.emplace(g->m_session->audio(), g->m_session->driver(), *g->m_cues);
    engine.addSystem(*g->m_hum);
    engine.addSystem(*g->m_cues);
    g->m_view->attach(*g->m_session, [&input] { return input.sdl().player().drivingControlsLayout(); });
    g->m_session->launch();
    return g;
}

}  // namespace furrow

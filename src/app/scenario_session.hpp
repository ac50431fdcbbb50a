#pragma once

#include <memory>
#include <ostream>

#include "app/game.hpp"
#include "app/options.hpp"
#include "app/scenario/scenario_host.hpp"

namespace furrow {

// What a rendering run adds to each launch of a scripted game: a window or offscreen surface
// that draws every frame and can save it.
class SessionView {
public:
    virtual ~SessionView() = default;
    // Before the launch: joins the new session's engine.
    virtual void attach(GameSession& session) = 0;
    // After each frame: the window's own events (the script, not the window, is the input).
    virtual void afterFrame(Engine& engine) = 0;
    virtual bool screenshot(Engine& engine, const std::string& path, std::string& error) = 0;
};

// The real game, silent and on the script's fixed frames: a GameSession, replaced by a new one
// on relaunch, launched when the runner asks. Headless unless a view draws it.
class GameSessionHost final : public ScenarioHost {
public:
    GameSessionHost(const Options& options, SceneSetup setup, std::ostream& diagnostics, SessionView* view = nullptr);

    Engine& engine() override { return m_session->engine(); }
    void launch() override;
    bool launched() const override { return m_launched; }
    void frame() override;
    void relaunch() override;
    std::vector<PrefsEntry> prefsEntries() const override { return m_session->prefs().entries(); }
    bool writePref(std::string_view key, PrefsValue value, std::string& error) override;
    SimulatedAdNetwork* ads() override { return &m_session->ads(); }
    DrivenVehicleControl* vehicle() override { return &m_session->driver(); }
    bool screenshot(const std::string& path, std::string& error) override;

private:
    Options m_options;
    SceneSetup m_setup;
    std::ostream& m_diagnostics;
    SessionView* m_view;
    std::unique_ptr<GameSession> m_session;
    bool m_launched = false;

    void prepare();
};

// `furrow --script FILE`: 2 when the script cannot be read or parsed, or the game's data cannot
// be loaded (nothing runs); else the runner's 0 or 1 against a fresh launch, headless or drawn
// by `view`.
[[nodiscard]] int runScenarioFile(const Options& options, std::ostream& out, std::ostream& err,
                                  SessionView* view = nullptr);

}  // namespace furrow
